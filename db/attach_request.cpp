#include "db/attach_request.h"

#include <algorithm>
#include <string_view>

#include "db/database_error.h"
#include "db/number_text.h"
#include "text/letter_case.h"

namespace {

constexpr char kVersion1 = 1;
constexpr std::u16string_view kItemPrefix = u"isc_dpb_";

struct AttachItem {
  std::u16string_view name;
  char code;
  size_t longest;  // bytes of the longest value the item may carry
  std::u16string_view limit;  // the rule that `longest` stands for, as the refusal names it
};

constexpr std::u16string_view kItemLimit = u"an attach request carries at most 255 bytes per item";

constexpr AttachItem kItems[] = {
    // A Firebird 3 user name holds at most 31 bytes, so no longer one can log
    // in; the 3.0 server was seen to abort on an attach that carried one.
    {u"user_name", 28, 31, u"a Firebird user name holds at most 31 bytes"},
    {u"password", 29, 255, kItemLimit},
    {u"sql_role_name", 60, 255, kItemLimit},
};

bool IsBlank(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= u' '; });
}

}  // namespace

std::string BuildAttachRequest(const std::vector<std::u16string>& params,
                               const CodePage& code_page) {
  std::string request(1, kVersion1);
  for (const std::u16string& line : params) {
    const size_t equals = line.find(u'=');
    const std::u16string_view raw_name = std::u16string_view(line).substr(0, equals);
    if (IsBlank(raw_name)) continue;
    std::u16string_view name = raw_name;
    if (EqualIgnoringCase(name.substr(0, kItemPrefix.size()), kItemPrefix)) {
      name.remove_prefix(kItemPrefix.size());
    }
    const auto item =
        std::find_if(std::begin(kItems), std::end(kItems),
                     [&](const AttachItem& known) { return EqualIgnoringCase(known.name, name); });
    if (item == std::end(kItems)) {
      throw ClientError(u"Unknown attach parameter '" + std::u16string(raw_name) + u"'");
    }
    const std::u16string_view value =
        equals == std::u16string::npos ? std::u16string_view() : std::u16string_view(line).substr(equals + 1);
    const std::string bytes = code_page.Encode(value);
    if (bytes.size() > item->longest) {
      throw ClientError(u"The value of " + std::u16string(item->name) + u" is " +
                        IntegerText(static_cast<int64_t>(bytes.size())) + u" bytes long; " +
                        std::u16string(item->limit));
    }
    request += item->code;
    request += static_cast<char>(bytes.size());
    request += bytes;
  }
  return request;
}
