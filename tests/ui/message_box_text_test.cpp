// How a message box breaks its text into lines and what Ctrl+C copies; no
// display needed: widths are counted in characters here.
#include <gtest/gtest.h>

#include "ui/message_box_text.h"

namespace {

// One unit per character (a UTF-8 continuation byte adds nothing).
int CharacterCount(std::string_view text) {
  int n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

TEST(WrapMessageLines, BreaksAtLineEndsAndWrapsAtSpaces) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 10, {""}},
      {"short", 10, {"short"}},
      // CR LF is the program's line break; a lone CR or LF breaks too.
      {"a\r\nb\rc\nd", 10, {"a", "b", "c", "d"}},
      {"a\r\n", 10, {"a", ""}},
      {"a\r\n\r\nb", 10, {"a", "", "b"}},
      // Wrapped at the last space that fits; the spaces at the break vanish.
      {"aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
      {"aaa   bbb", 5, {"aaa", "bbb"}},
      {"exactly seven", 7, {"exactly", "seven"}},
      // Leading spaces of a line stay; trailing ones are not drawn.
      {"  indented", 20, {"  indented"}},
      {"trailing   ", 20, {"trailing"}},
      // A word wider than the line is broken between characters.
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ab cdefghij", 4, {"ab", "cdef", "ghij"}},
      {"ąęśćź", 2, {"ąę", "ść", "ź"}},
      {"Brak dostępu do bazy localhost/3050:/tmp/x.fdb",
       21,
       {"Brak dostępu do bazy", "localhost/3050:/tmp/x", ".fdb"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapMessageLines(c.text, c.width, CharacterCount), c.lines) << c.text;
  }
}

TEST(MessageBoxClipboardText, CaptionTextAndButtonBetweenRules) {
  EXPECT_EQ(MessageBoxClipboardText("Etykiety", "first\r\nsecond"),
            "---------------------------\n"
            "Etykiety\n"
            "---------------------------\n"
            "first\n"
            "second\n"
            "---------------------------\n"
            "OK\n"
            "---------------------------\n");
}

}  // namespace
