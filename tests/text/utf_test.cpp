#include "text/utf.h"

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
  EXPECT_EQ(ToUtf8(std::u16string(u"a\xd800"
                                  u"b")),
            "a\xef\xbf\xbd"
            "b");
  EXPECT_EQ(FromUtf8("a\xff"
                     "b"),
            u"a\ufffdb");
  EXPECT_EQ(FromUtf8("\xc0\x80"), u"\ufffd\ufffd");
  EXPECT_EQ(FromUtf8(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(Utf, KeepingBytesRoundTripsEveryByteString) {
  // A byte outside well-formed UTF-8 becomes U+DC00 + byte; good sequences
  // decode as FromUtf8 decodes them.
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"o\xb3.csv", u"o\xdcb3.csv"},
      {"\xc5\x82\xff", u"\u0142\xdcff"},
      {"\xc0\x80", u"\xdcc0\xdc80"},            // overlong NUL
      {"\xed\xb2\x80", u"\xdced\xdcb2\xdc80"},  // an encoded surrogate
      {"\xf0\x9f\x98", u"\xdcf0\xdc9f\xdc98"},  // cut short
      {"\xe2\x98\x83\xf0\x9f\x98\x80", u"\u2603\U0001F600"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf8KeepingBytes(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(ToUtf8KeepingBytes(c.text), c.bytes) << c.bytes;
  }
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string bytes = {static_cast<char>(a), static_cast<char>(b), '\xbf'};
      ASSERT_EQ(ToUtf8KeepingBytes(FromUtf8KeepingBytes(bytes)), bytes) << a << " " << b;
    }
  }
  // Lone surrogates that stand for no byte become U+FFFD, as in ToUtf8.
  EXPECT_EQ(ToUtf8KeepingBytes(std::u16string(u"\xdc41\xd800")), "\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(ToUtf8(u"o\xdcb3"), "o\xef\xbf\xbd");
}

}  // namespace

TEST(Utf, AppendUtf8CharactersCountsCharactersAndNeverSplitsOne) {
  const std::string fss_emoji = "\xed\xa0\xbd\xed\xb8\x80";  // U+1F600 as UNICODE_FSS keeps it
  const struct {
    std::string bytes;
    size_t characters;
    std::u16string text;
    size_t count;
  } cases[] = {
      {"\xc5\xbb\xc3\xb3\xc5\x82ta \xc5\x82\xc3\xb3"
       "d\xc5\xba",
       40, u"\u017b\u00f3\u0142ta \u0142\u00f3d\u017a", 10},
      {"\xc5\xbb\xc3\xb3\xc5\x82ta \xc5\x82\xc3\xb3"
       "d\xc5\xba",
       3, u"\u017b\u00f3\u0142", 3},
      {"abcdefghijklmnopqrstuvwxyz", 11, u"abcdefghijk", 11},  // past the ASCII runs' eight
      {"abcdefghij\xd0\x96klmnop", 12, u"abcdefghij\u0416k", 12},
      {"a\xf0\x9f\x98\x80"
       "b",
       2, u"a\U0001F600", 2},  // a pair is one character
      {"a\xf0\x9f\x98\x80"
       "b",
       1, u"a", 1},
      {"a" + fss_emoji + "b", 3, u"a\U0001F600b", 3},
      {"a" + fss_emoji, 1, u"a", 1},
      {"\xed\xa0\xbd"
       "b",
       5,
       u"\ufffd"
       "b",
       2},  // a half without its partner
      {"\xed\xb8\x80", 5, u"\ufffd", 1},
      {"a\xff\xc3", 5, u"a\ufffd\ufffd", 3},  // malformed, and cut short
      {std::string("a\0b", 3), 5, std::u16string(u"a\0b", 3), 3},
      {"", 5, u"", 0},
      {"abc", 0, u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::u16string out = u">";
    EXPECT_EQ(AppendUtf8Characters(c.bytes, c.characters, out), c.count);
    EXPECT_EQ(out, u">" + c.text);
  }
}
