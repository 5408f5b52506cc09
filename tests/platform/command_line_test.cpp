#include "platform/command_line.h"
#include "text/utf.h"

#include <gtest/gtest.h>

#include <span>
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
      {u"prog a\x01"
       u"b\x1f"
       u"c\r\nd",
       {u"prog", u"a", u"b", u"c", u"d"}},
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

TEST(MaskCommandLineWord, MasksTheCharactersOfOneWordAsTheSplitterCountsThem) {
  const struct {
    std::u16string line;
    size_t word;
    std::u16string masked;
  } cases[] = {
      {u"prog KOD BAZA HOST USER tajne SCR", 5, u"prog KOD BAZA HOST USER ***** SCR"},
      // Quotes and the separators around the word stay; a space inside the
      // quotes belongs to the word.
      {u"prog a b c d \"ta jne\"\tSCR", 5, u"prog a b c d \"******\"\tSCR"},
      // Pieces that touch form one word; quotes between them stay.
      {u"prog a b c d x\"y z\"w SCR", 5, u"prog a b c d *\"***\"* SCR"},
      // An empty word is not counted: the word after it is the fifth.
      {u"prog a \"\" b c d tajne", 5, u"prog a \"\" b c d *****"},
      {u"\"C:\\Program Files\\e.exe\" a b c d tajne", 5,
       u"\"C:\\Program Files\\e.exe\" a b c d *****"},
      // No such word: nothing changes.
      {u"prog a b c", 5, u"prog a b c"},
      {u"prog a b c d \"\"", 5, u"prog a b c d \"\""},
  };
  for (const auto& c : cases) {
    std::u16string line = c.line;
    MaskCommandLineWord(std::span<char16_t>(line), c.word, u'*');
    EXPECT_EQ(line, c.masked) << ToUtf8(c.line);
    std::vector<std::u16string> words = SplitCommandLine(c.line);
    if (c.word < words.size()) words[c.word].assign(words[c.word].size(), u'*');
    EXPECT_EQ(SplitCommandLine(line), words) << "only that word changes: " << ToUtf8(c.line);
  }
  // The 8-bit form of the same line, as Windows keeps a second copy.
  std::string bytes = "prog a \"\" b c d \"t\xb9jne\" x";
  MaskCommandLineWord(std::span<char>(bytes), 5, '*');
  EXPECT_EQ(bytes, "prog a \"\" b c d \"*****\" x");
}

}  // namespace
