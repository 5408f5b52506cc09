// The data layer's own number texts.
#include <gtest/gtest.h>

#include "db/number_text.h"

namespace {

// Checks the written digits exactly: a negative scale moves the point left, filling with zeros
// where digits run out (5 at -4 is 0.0005), and trailing zeros after the point are dropped.
TEST(NumberText, ScaledIntegers) {
  const struct {
    int64_t value;
    int scale;
    std::u16string expected;
  } cases[] = {
      {1250, -2, u"12.5"},        {1200, -2, u"12"},          {-5, -1, u"-0.5"},
      {5, -4, u"0.0005"},         {0, -2, u"0"},              {42, 0, u"42"},
      {INT64_MIN, -4, u"-922337203685477.5808"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaledIntegerText(c.value, c.scale), c.expected);
  EXPECT_EQ(IntegerText(-2147483648LL), u"-2147483648");
  EXPECT_EQ(FloatText(0.1), u"0.1");
  EXPECT_EQ(FloatText(-2.5), u"-2.5");
}

}  // namespace
