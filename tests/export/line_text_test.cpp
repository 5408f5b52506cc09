#include "export/line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const CodePage& Page() { return CodePage::ForNumber(1250); }

// Only what a write wrote is kept, whatever room it asked; the line grows
// over many moves and starts again empty, in bytes, after Clear.
TEST(LineText, KeepsWhatEachEntryWroteAcrossGrowth) {
  LineText line(Page());
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    line.AppendAscii(';');
    line.AppendBytes("entry\xB3");  // "ł" in Windows-1250
    // Room for 40 units, of which the write takes 1 or 2.
    line.AppendWritten(40, [&](char16_t* at) {
      *at++ = static_cast<char16_t>(u'a' + i % 26);
      if (i % 2 == 0) *at++ = u'\u0105';  // "ą", 0xB9
      return at;
    });
    expected += ";entry\xB3";
    expected += static_cast<char>('a' + i % 26);
    if (i % 2 == 0) expected += '\xB9';
  }
  EXPECT_FALSE(line.InUnits());
  EXPECT_EQ(line.Bytes(), expected);

  line.Clear();
  EXPECT_EQ(line.Bytes(), "");
  line.AppendUnits(u"again");
  line.AppendWritten(0, [](char16_t* at) { return at; });
  EXPECT_EQ(line.Bytes(), "again");
}

// A character the code page lacks turns the line into units, the bytes made
// before it included, and every entry after it goes in as units.
TEST(LineText, ACharacterThePageLacksTurnsTheLineIntoUnits) {
  for (const size_t before : {size_t{0}, size_t{7}, size_t{40}}) {
    SCOPED_TRACE(before);
    LineText line(Page());
    const std::string bytes = std::string(before, 'x') + "\xB3";
    line.AppendBytes(bytes);
    line.AppendUnits(u"ab\u0410\u0142");  // "А" is no Windows-1250 character
    line.AppendBytes("\xB9;");
    line.AppendAscii('!');
    line.AppendWritten(4, [](char16_t* at) {
      *at++ = u'\u0411';
      return at;
    });
    ASSERT_TRUE(line.InUnits());
    const std::u16string expected =
        std::u16string(before, u'x') + u"\u0142ab\u0410\u0142\u0105;!\u0411";
    EXPECT_EQ(line.Units(), expected);
    EXPECT_EQ(line.Size(), expected.size());
    line.Clear();
    line.AppendBytes("x");
    EXPECT_FALSE(line.InUnits());
    EXPECT_EQ(line.Bytes(), "x");
  }
}

}  // namespace
