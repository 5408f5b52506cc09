#include "export/line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only what a write wrote is kept, whatever room it asked; the text grows
// over many moves of its units and starts again empty after Clear.
TEST(LineText, KeepsWhatEachEntryWroteAcrossGrowth) {
  LineText line;
  std::u16string expected;
  for (int i = 0; i < 3000; ++i) {
    line.Append(u';');
    line.Append(u"entry");
    // Room for 40 units, of which the write takes 1 or 2.
    line.Append(40, [&](char16_t* at) {
      *at++ = static_cast<char16_t>(u'a' + i % 26);
      if (i % 2 == 0) *at++ = u'!';
      return at;
    });
    expected += u";entry";
    expected += static_cast<char16_t>(u'a' + i % 26);
    if (i % 2 == 0) expected += u'!';
  }
  EXPECT_EQ(line.View(), expected);

  line.Clear();
  EXPECT_EQ(line.View(), u"");
  line.Append(u"again");
  line.Append(0, [](char16_t* at) { return at; });
  EXPECT_EQ(line.View(), u"again");
}

}  // namespace
