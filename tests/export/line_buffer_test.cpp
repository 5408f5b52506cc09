#include "export/line_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/code_page.h"

namespace {

using namespace std::string_literals;

std::u16string Text(const LineBuffer& buffer) {
  std::u16string text;
  buffer.ForEachText([&](std::u16string_view piece) { text += piece; });
  return text;
}

// A line as the export gives it: its bytes where the page holds it whole,
// else its units.
void Append(LineBuffer& buffer, const std::u16string& line, const CodePage& page) {
  std::string bytes;
  if (page.EncodeAppend(line, bytes)) {
    buffer.AppendLine(bytes, page);
  } else {
    buffer.AppendLine(line);
  }
}

TEST(LineBuffer, LinesOfEitherFormComeBackInTheirOrder) {
  const CodePage& cp1250 = CodePage::ForNumber(1250);
  const CodePage& cp1251 = CodePage::ForNumber(1251);
  LineBuffer buffer;
  std::u16string expected;
  // Polish text that 1250 holds, Cyrillic that it lacks, empty lines, line
  // breaks and NUL inside a line, each form after each.
  const std::u16string lines[] = {u"\u0141\u00f3d\u017a;12.5",
                                  u"\u0410\u0431;x",
                                  u"",
                                  u"plain",
                                  u"\u0410",
                                  u"a\r\nb\0c"s,
                                  u"",
                                  u"\u0431\u0432",
                                  u"z"};
  for (const std::u16string& line : lines) {
    Append(buffer, line, cp1250);
    expected += line + u"\r\n";
  }
  // Bytes of another page are read back in that page.
  buffer.AppendLine(cp1251.Encode(u"\u0410\u0431"), cp1251);
  expected += u"\u0410\u0431\r\n";
  EXPECT_EQ(Text(buffer), expected);

  buffer.Clear();
  EXPECT_EQ(Text(buffer), u"");
  Append(buffer, u"again", cp1250);
  EXPECT_EQ(Text(buffer), u"again\r\n");
}

// Several chunks of 1 MiB of each form, the forms alternating in groups, and
// in each form one line longer than a chunk.
TEST(LineBuffer, ManyChunksOfBothFormsAndLinesLongerThanAChunk) {
  const CodePage& cp1250 = CodePage::ForNumber(1250);
  LineBuffer buffer;
  std::u16string expected;
  for (int i = 0; i < 100'000; ++i) {
    std::u16string line = u"row " + std::u16string(static_cast<size_t>(i % 97), u'\u017c');
    if (i / 7 % 3 == 0) line += u'\u0416';  // a Cyrillic letter: kept as units
    if (i == 20'000) line = std::u16string(700'000, u'\u0105');
    if (i == 40'000) line = std::u16string(700'000, u'\u0436');
    Append(buffer, line, cp1250);
    expected += line + u"\r\n";
  }
  ASSERT_GT(expected.size(), size_t{6} << 20);  // units: over 2 MiB of each form
  EXPECT_TRUE(Text(buffer) == expected);
}

}  // namespace
