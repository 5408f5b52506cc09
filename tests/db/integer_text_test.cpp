// The package number conversion: the forms of a 32-bit integer text.
#include "db/integer_text.h"

#include <gtest/gtest.h>

#include "db/database_error.h"

namespace {

// Pins which texts TextToInteger turns into a 32-bit integer and which it refuses with a
// ConversionError. Hexadecimal digits are read as a 32-bit pattern, so $FFFFFFFF is -1 and a minus
// in front makes it 1. Decimal digits must lie within the signed range.
TEST(TextToInteger, AcceptedForms) {
  const std::pair<std::u16string, int32_t> cases[] = {
      {u"12", 12},
      {u"  12", 12},
      {u"+12", 12},
      {u"-12", -12},
      {u"0012", 12},
      {u"0", 0},
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"$1F", 31},
      {u"x1f", 31},
      {u"X10", 16},
      {u"0x10", 16},
      {u"0XfF", 255},
      {u"-$10", -16},
      {u" +0x7FFFFFFF", 2147483647},
      {u"$FFFFFFFF", -1},
      {u"$80000000", -2147483647 - 1},
      {u"-$FFFFFFFF", 1},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(TextToInteger(text), expected) << "for " << ::testing::PrintToString(text);
  }
}

// Blanks may only lead, and a tab is no blank. The decimal cases start one past each end of the
// range.
TEST(TextToInteger, RefusedFormsCarryTheText) {
  const std::u16string cases[] = {
      u"",       u" ",        u"12 ",     u"1 2",         u"\t12",        u"2147483648",
      u"-2147483649", u"99999999999", u"$", u"0x",        u"$123456789",  u"$G",
      u"+-1",    u"- 1",      u"1.0",     u"1e3",         u"\uFF11",      u"x-1",
  };
  for (const std::u16string& text : cases) {
    try {
      TextToInteger(text);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(text);
    } catch (const ConversionError& error) {
      // The text comes back unchanged, blanks included.
      EXPECT_EQ(error.Message(), u"''" + text + u"'' is not a valid integer value");
    }
  }
}

// With nothing between them, the two pairs of apostrophes meet.
TEST(TextToInteger, EmptyTextShowsFourApostrophes) {
  try {
    TextToInteger(u"");
    FAIL();
  } catch (const ConversionError& error) {
    EXPECT_EQ(error.Message(), u"'''' is not a valid integer value");
  }
}

}  // namespace
