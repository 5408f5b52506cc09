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

}  // namespace
