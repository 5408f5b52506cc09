// The data layer's number texts both ways: the package number's forms of a
// 32-bit integer, and the digits of its own texts.
#include "db/number_text.h"

#include <gtest/gtest.h>

#include "db/database_error.h"

namespace {

// Checks number texts in both directions: TextToInteger reads a 32-bit integer from its decimal
// and hexadecimal forms or throws a ConversionError, while ScaledIntegerText, IntegerText and
// FloatText write digits. The reading tests run through tables of accepted and refused texts. The
// writing test compares exact texts, so an extra trailing zero fails it.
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

// A sign must be single and directly before the number: "+-1", "- 1" and "x-1" all fail.
// Hexadecimal stops at eight digits, and a prefix needs at least one.
TEST(TextToInteger, RefusedFormsCarryTheText) {
  const std::u16string cases[] = {
      u"",           u" ",           u"12 ",         u"1 2", u"\t12",
      u"2147483648", u"-2147483649", u"99999999999", u"$",   u"0x",
      u"$123456789", u"$G",          u"+-1",         u"- 1", u"1.0",
      u"1e3",        u"\uFF11",      u"x-1",
  };
  for (const std::u16string& text : cases) {
    try {
      TextToInteger(text);
      // Records the failure without leaving the loop, so the remaining texts are still tried.
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(text);
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.Message(), u"''" + text + u"'' is not a valid integer value");
    }
  }
}

TEST(TextToInteger, EmptyTextShowsFourApostrophes) {
  try {
    TextToInteger(u"");
    FAIL();
  } catch (const ConversionError& error) {
    EXPECT_EQ(error.Message(), u"'''' is not a valid integer value");
  }
}

// The scale is a power of ten: 1250 at -2 is 12.50, written 12.5, and 1200 loses its point too.
// INT64_MIN has no positive counterpart in 64 bits, so its sign can't be removed by plain
// negation.
TEST(NumberText, ScaledIntegers) {
  const struct {
    int64_t value;
    int scale;
    std::u16string expected;
  } cases[] = {
      {1250, -2, u"12.5"},
      {1200, -2, u"12"},
      {-5, -1, u"-0.5"},
      {5, -4, u"0.0005"},
      {0, -2, u"0"},
      {42, 0, u"42"},
      {INT64_MIN, -4, u"-922337203685477.5808"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaledIntegerText(c.value, c.scale), c.expected);
  EXPECT_EQ(IntegerText(-2147483648LL), u"-2147483648");
  EXPECT_EQ(FloatText(0.1), u"0.1");
  EXPECT_EQ(FloatText(-2.5), u"-2.5");
}

}  // namespace
