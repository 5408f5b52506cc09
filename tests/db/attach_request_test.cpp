// The attach request, byte for byte, and the limits of its values.
#include "db/attach_request.h"

#include <gtest/gtest.h>

#include "db/database_error.h"

namespace {

const CodePage& Page() { return CodePage::ForNumber(1250); }

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

TEST(AttachRequest, UserPasswordAndRoleWithOneByteLengths) {
  const struct {
    AttachRequest request;
    std::string expected;
  } cases[] = {
      {{u"SYSDBA", u"pw", u""}, Bytes({1, 28, 6}) + "SYSDBA" + Bytes({29, 2}) + "pw"},
      // An empty password still travels; values are taken whole, blanks included.
      {{u"joe", u"", u"ADMINISTRATOR"},
       Bytes({1, 28, 3}) + "joe" + Bytes({29, 0, 60, 13}) + "ADMINISTRATOR"},
      {{u" a=b ", u"", u""}, Bytes({1, 28, 5}) + " a=b " + Bytes({29, 0})},
      // Bytes in the code page: "ł" is 0xB3 in Windows-1250, "Ł" 0xA3.
      {{u"u", u"\u0142\u0141", u""}, Bytes({1, 28, 1, 'u', 29, 2, 0xB3, 0xA3})},
  };
  for (const auto& c : cases) EXPECT_EQ(AttachRequestBytes(c.request, Page()), c.expected);
}

// A value holds at most 255 bytes, a Firebird 3 user name 31, counted in the
// code page: "ł" is one byte in Windows-1250, and a character it lacks
// becomes one "?".
TEST(AttachRequest, ValuesPastTheirLimitsAreRefusedNamingTheItem) {
  const std::u16string user_32 =
      u"The value of user_name is 32 bytes long; a Firebird user name holds at most 31 bytes";
  const struct {
    AttachRequest request;
    std::u16string refusal;  // empty: accepted
  } cases[] = {
      {{std::u16string(31, u'u'), u"", u""}, u""},
      {{std::u16string(32, u'u'), u"", u""}, user_32},
      {{std::u16string(31, u'ł'), u"", u""}, u""},
      {{std::u16string(31, u'Ж'), u"", u""}, u""},
      {{std::u16string(32, u'ł'), u"", u""}, user_32},
      {{std::u16string(256, u'u'), u"", u""},
       u"The value of user_name is 256 bytes long; a Firebird user name holds at most 31 bytes"},
      {{u"u", std::u16string(255, u'p'), std::u16string(255, u'r')}, u""},
      {{u"u", std::u16string(256, u'p'), u""},
       u"The value of password is 256 bytes long; an attach request carries at most 255 bytes "
       u"per item"},
      {{u"u", u"", std::u16string(256, u'r')},
       u"The value of sql_role_name is 256 bytes long; an attach request carries at most 255 "
       u"bytes per item"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.request.user.size()) + "/" +
                 ::testing::PrintToString(c.request.password.size()) + "/" +
                 ::testing::PrintToString(c.request.role.size()));
    try {
      const std::string request = AttachRequestBytes(c.request, Page());
      EXPECT_EQ(c.refusal, u"") << "accepted";
      EXPECT_EQ(request.size(), 1 + 2 + c.request.user.size() + 2 + c.request.password.size() +
                                    (c.request.role.empty() ? 0 : 2 + c.request.role.size()));
    } catch (const ClientError& error) {
      EXPECT_EQ(error.Message(), c.refusal);
    }
  }
}

}  // namespace
