// The data layer's own number texts and its comparison ignoring letter case.
#include <gtest/gtest.h>

#include "db/ignore_case.h"
#include "db/number_text.h"

namespace {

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

TEST(IgnoreCase, LatinPolishGreekAndCyrillicLetters) {
  EXPECT_TRUE(EqualIgnoringCase(u"ile_etyk", u"ILE_ETYK"));
  EXPECT_TRUE(EqualIgnoringCase(u"\u0105\u0107\u0119\u0142\u0144\u00f3\u015b\u017a\u017c",
                                u"\u0104\u0106\u0118\u0141\u0143\u00d3\u015a\u0179\u017b"));
  EXPECT_TRUE(EqualIgnoringCase(u"\u0430\u0451\u044f", u"\u0410\u0401\u042f"));
  EXPECT_TRUE(EqualIgnoringCase(u"\u03b1\u03c9", u"\u0391\u03a9"));
  EXPECT_TRUE(EqualIgnoringCase(u"\u00ff", u"\u0178"));
  EXPECT_FALSE(EqualIgnoringCase(u"ILE_ETYK", u"ILE_ETY"));
  EXPECT_FALSE(EqualIgnoringCase(u"A_1", u"A_2"));
  // Not letters: no case to ignore.
  EXPECT_FALSE(EqualIgnoringCase(u"\u00f7", u"\u00d7"));
  EXPECT_FALSE(EqualIgnoringCase(u"@", u"`"));
}

}  // namespace
