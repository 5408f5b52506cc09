#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::u16string>;

TEST(SplitCommandLine, Rules) {
  const struct {
    std::u16string line;
    Words words;
  } cases[] = {
      {u"", {}},
      {u"   \t ", {}},
      {u"prog a b", {u"prog", u"a", u"b"}},
      {u"prog   a\t\tb", {u"prog", u"a", u"b"}},
      // Every code 1..32 separates, line breaks and other control characters too.
      {u"prog a\x01" u"b\x1f" u"c\r\nd", {u"prog", u"a", u"b", u"c", u"d"}},
      {u"prog \"C:\\Program Files\\x.csv\" next", {u"prog", u"C:\\Program Files\\x.csv", u"next"}},
      // Quoted and unquoted pieces that touch form one word.
      {u"prog one\"two three\"four", {u"prog", u"onetwo threefour"}},
      // A backslash before a quote is an ordinary character; the quote closes.
      {u"prog \"C:\\dir\\\" next", {u"prog", u"C:\\dir\\", u"next"}},
      // Two quotes in a row add nothing; an empty quoted word is skipped.
      {u"prog a\"\"b", {u"prog", u"ab"}},
      {u"prog KOD \"\" SERVER", {u"prog", u"KOD", u"SERVER"}},
      // A lone quote at the end opens a stretch that runs to the end.
      {u"prog a \"", {u"prog", u"a"}},
      {u"prog a \"b c", {u"prog", u"a", u"b c"}},
      // Word 0 by the same rules: an unquoted path with a space splits.
      {u"C:\\Program Files\\etykiety.exe KOD", {u"C:\\Program", u"Files\\etykiety.exe", u"KOD"}},
      {u"\"C:\\Program Files\\etykiety.exe\" KOD", {u"C:\\Program Files\\etykiety.exe", u"KOD"}},
      // Characters above 32 are ordinary, including non-ASCII ones and U+00A0.
      {u"prog \u00a0x \u017c\u00f3\u0142w", {u"prog", u"\u00a0x", u"\u017c\u00f3\u0142w"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.words);
  }
}

}  // namespace
