// The case table against the C library's own single-letter case mapping.
#include <gtest/gtest.h>
#include <locale.h>
#include <wctype.h>

#include "text/letter_case.h"

namespace {

// Over the blocks the table claims: every unit maps as glibc's C.UTF-8 maps
// it, but for the letters whose partner the table leaves out on purpose.
TEST(LetterCase, AgreesWithTheCLibraryOverItsBlocks) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  ASSERT_NE(utf8, nullptr);
  const auto left_out = [](char16_t c) {
    return c == 0xB5 ||                 // micro sign, upper-cased to Greek mu
           c == 0x130 || c == 0x131 ||  // the Turkish I's, partners of ASCII letters
           c == 0x17F ||                // long s, upper-cased to S
           c == 0x3C2;                  // final sigma
  };
  const struct { char16_t first, last; } blocks[] = {{0x00, 0x17F}, {0x391, 0x3C9}, {0x400, 0x45F}};
  for (const auto& block : blocks) {
    for (char16_t c = block.first; c <= block.last; ++c) {
      if (left_out(c)) continue;
      SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c));
      const auto lower = static_cast<char16_t>(towlower_l(c, utf8));
      const auto upper = static_cast<char16_t>(towupper_l(c, utf8));
      // The Greek block's accented letters are outside the table.
      if (c >= 0x3AA && c <= 0x3B0) continue;
      EXPECT_EQ(ToLowerCase(c), lower);
      EXPECT_EQ(ToUpperCase(c), upper);
    }
  }
  freelocale(utf8);
}

}  // namespace
