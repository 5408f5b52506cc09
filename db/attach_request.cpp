#include "db/attach_request.h"

#include <algorithm>
#include <string_view>

#include "db/database_error.h"
#include "db/ignore_case.h"
#include "db/number_text.h"

namespace {

constexpr char kVersion1 = 1;
constexpr size_t kLongestValue = 255;
constexpr std::u16string_view kItemPrefix = u"isc_dpb_";

struct AttachItem {
  std::u16string_view name;
  char code;
};

constexpr AttachItem kItems[] = {
    {u"user_name", 28},
    {u"password", 29},
    {u"sql_role_name", 60},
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
    if (bytes.size() > kLongestValue) {
      throw ClientError(u"The value of " + std::u16string(item->name) + u" is " +
                        IntegerText(static_cast<int64_t>(bytes.size())) +
                        u" bytes long; an attach request carries at most 255 bytes per item");
    }
    request += item->code;
    request += static_cast<char>(bytes.size());
    request += bytes;
  }
  return request;
}
