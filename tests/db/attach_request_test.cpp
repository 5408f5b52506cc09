// The attach request, byte for byte, and the mapping of parameter lines to items.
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

TEST(AttachRequest, ItemsInLineOrderWithOneByteLengths) {
  struct Case {
    std::vector<std::u16string> params;
    std::string expected;
  };
  const Case cases[] = {
      {{u"user_name=SYSDBA", u"password=pw"},
       Bytes({1, 28, 6}) + "SYSDBA" + Bytes({29, 2}) + "pw"},
      {{u"user_name=joe", u"password=", u"sql_role_name=ADMINISTRATOR"},
       Bytes({1, 28, 3}) + "joe" + Bytes({29, 0, 60, 13}) + "ADMINISTRATOR"},
      // Names ignore case and may carry the isc_dpb_ prefix; values are taken
      // whole, blanks and further "=" included.
      {{u"ISC_DPB_User_Name= a=b ", u"Password"}, Bytes({1, 28, 5}) + " a=b " + Bytes({29, 0})},
      // A line whose name is empty or blank is skipped.
      {{u"=x", u"  =y", u"", u"password=z"}, Bytes({1, 29, 1}) + "z"},
      {{}, Bytes({1})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildAttachRequest(c.params, Page()), c.expected);
  }
}

TEST(AttachRequest, ValuesTravelInTheCodePage) {
  // "ł" is 0xB3 in Windows-1250, "Ł" 0xA3.
  EXPECT_EQ(BuildAttachRequest({u"password=\u0142\u0141"}, Page()), Bytes({1, 29, 2, 0xB3, 0xA3}));
}

TEST(AttachRequest, A255ByteValueFitsAndA256ByteValueIsRefusedNamingTheItem) {
  const std::u16string longest(255, u'p');
  const std::string request = BuildAttachRequest({u"password=" + longest}, Page());
  EXPECT_EQ(request, Bytes({1, 29, 255}) + std::string(255, 'p'));

  try {
    BuildAttachRequest({u"sql_role_name=" + std::u16string(256, u'r')}, Page());
    FAIL() << "a 256-byte value was accepted";
  } catch (const ClientError& error) {
    EXPECT_EQ(error.Message(),
              u"The value of sql_role_name is 256 bytes long; an attach request carries at most "
              u"255 bytes per item");
  }
}

TEST(AttachRequest, AUserNameHoldsAtMost31BytesInTheCodePage) {
  const std::u16string refusal_32 =
      u"The value of user_name is 32 bytes long; a Firebird user name holds at most 31 bytes";
  const struct {
    std::u16string line;
    std::u16string refusal;  // empty: accepted
  } cases[] = {
      {u"user_name=" + std::u16string(31, u'u'), u""},
      {u"user_name=" + std::u16string(32, u'u'), refusal_32},
      // Whatever the spelling of the name.
      {u"ISC_DPB_USER_NAME=" + std::u16string(32, u'u'), refusal_32},
      // Bytes in the code page, not UTF-16 code units or UTF-8 bytes: "ł" is one
      // byte in Windows-1250, and a character it lacks becomes one "?".
      {u"user_name=" + std::u16string(31, u'ł'), u""},
      {u"user_name=" + std::u16string(31, u'Ж'), u""},
      {u"user_name=" + std::u16string(32, u'ł'), refusal_32},
      {u"user_name=" + std::u16string(256, u'u'),
       u"The value of user_name is 256 bytes long; a Firebird user name holds at most 31 bytes"},
      // Passwords and roles keep the item limit.
      {u"password=" + std::u16string(32, u'p'), u""},
      {u"sql_role_name=" + std::u16string(32, u'r'), u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line.size()) + " units: " +
                 ::testing::PrintToString(c.line.substr(0, 20)));
    try {
      const std::string request = BuildAttachRequest({c.line}, Page());
      EXPECT_EQ(c.refusal, u"") << "accepted";
      EXPECT_EQ(request.size(), 3 + c.line.size() - c.line.find(u'=') - 1);
    } catch (const ClientError& error) {
      EXPECT_EQ(error.Message(), c.refusal);
    }
  }
}

TEST(AttachRequest, AnUnknownNameIsRefused) {
  try {
    BuildAttachRequest({u"lc_ctype=WIN1250"}, Page());
    FAIL() << "lc_ctype was accepted";
  } catch (const ClientError& error) {
    EXPECT_EQ(error.Message(), u"Unknown attach parameter 'lc_ctype'");
  }
}

}  // namespace
