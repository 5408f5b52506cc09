#include "export/line_breaks.h"

#include <gtest/gtest.h>

namespace {

TEST(NormaliseLineBreaks, EveryBreakBecomesCrLf) {
  const struct {
    std::u16string text;
    std::u16string normalised;
  } cases[] = {
      {u"", u""},
      {u"abc", u"abc"},
      {u"a\r\nb", u"a\r\nb"},
      {u"a\r\nb\nc\r\n", u"a\r\nb\r\nc\r\n"},
      {u"a\nb", u"a\r\nb"},
      {u"a\rb", u"a\r\nb"},
      {u"a\n\rb", u"a\r\n\r\nb"},
      {u"\r\r\n\n", u"\r\n\r\n\r\n"},
      {u"end\r", u"end\r\n"},
      {u"\nstart", u"\r\nstart"},
      {std::u16string(u"a\0\nb", 4), std::u16string(u"a\0\r\nb", 5)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormaliseLineBreaks(c.text), c.normalised);
  }
}

// Texts are looked through in blocks: a break is found at every place of
// every block, beside units that look alike (other controls below 0x0E, CR's
// and LF's low byte in a unit above them).
TEST(NormaliseLineBreaks, ABreakAnywhereInALongTextIsFound) {
  for (const char16_t neighbour : {u'x', u'\t', u'\x0B', u'\x0E', u'\u010D', u'\u800A'}) {
    for (size_t length = 1; length <= 20; ++length) {
      for (size_t place = 0; place < length; ++place) {
        std::u16string text(length, neighbour);
        text[place] = u'\n';
        std::u16string normalised = text;
        normalised.insert(place, 1, u'\r');
        EXPECT_EQ(NormaliseLineBreaks(text), normalised) << length << " " << place;
      }
      EXPECT_EQ(NormaliseLineBreaks(std::u16string(length, neighbour)),
                std::u16string(length, neighbour));
    }
  }
}

}  // namespace
