#include "db/attach_request.h"

#include <string_view>

#include "db/database_error.h"
#include "db/number_text.h"

namespace {

constexpr char kVersion1 = 1;
constexpr char kUserName = 28;
constexpr char kPassword = 29;
constexpr char kRoleName = 60;

constexpr std::u16string_view kItemLimit = u"an attach request carries at most 255 bytes per item";
// A Firebird 3 user name holds at most 31 bytes, so no longer one can log in;
// the 3.0 server was seen to abort on an attach that carried one.
constexpr size_t kLongestUserName = 31;

// Appends one item; `name` and `limit` word the refusal of a value too long.
void AppendItem(std::string& request, char code, std::u16string_view value, size_t longest,
                std::u16string_view name, std::u16string_view limit, const CodePage& code_page) {
  const std::string bytes = code_page.Encode(value);
  if (bytes.size() > longest) {
    throw ClientError(u"The value of " + std::u16string(name) + u" is " +
                      IntegerText(static_cast<int64_t>(bytes.size())) + u" bytes long; " +
                      std::u16string(limit));
  }
  request += code;
  request += static_cast<char>(bytes.size());
  request += bytes;
}

}  // namespace

std::string AttachRequestBytes(const AttachRequest& request, const CodePage& code_page) {
  std::string bytes(1, kVersion1);
  AppendItem(bytes, kUserName, request.user, kLongestUserName, u"user_name",
             u"a Firebird user name holds at most 31 bytes", code_page);
  AppendItem(bytes, kPassword, request.password, 255, u"password", kItemLimit, code_page);
  if (!request.role.empty()) {
    AppendItem(bytes, kRoleName, request.role, 255, u"sql_role_name", kItemLimit, code_page);
  }
  return bytes;
}
