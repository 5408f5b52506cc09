#include "platform/utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, RoundTripAndBadInput) {
  const std::u16string text = u"Za\u017c\u00f3\u0142\u0107 \u0410\u0431\u0432 \U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(ToUtf8(u"\u0410"), "\xd0\x90");
  // Three bytes for every unit, the longest a text can grow.
  EXPECT_EQ(ToUtf8(u"\uffff\u0800\u20ac"), "\xef\xbf\xbf\xe0\xa0\x80\xe2\x82\xac");
  EXPECT_EQ(ToUtf8(std::u16string(u"\xdbff")), "\xef\xbf\xbd");
  // A lone surrogate and malformed bytes become U+FFFD; NUL is kept.
  EXPECT_EQ(ToUtf8(std::u16string(u"a\xd800" u"b")), "a\xef\xbf\xbd" "b");
  EXPECT_EQ(FromUtf8("a\xff" "b"), u"a\ufffdb");
  EXPECT_EQ(FromUtf8("\xc0\x80"), u"\ufffd\ufffd");
  EXPECT_EQ(FromUtf8(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

}  // namespace
