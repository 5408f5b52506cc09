/*
 * Checks the decimal text of signed 64-bit integers, padded with zeros to a minimum number of
 * digits, mostly around powers of ten, where the length changes, and at both ends of the range.
 */
#include "export/decimal_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "text/utf.h"

namespace {

TEST(AppendDecimal, DigitsSignAndLeadingZeros) {
  const struct {
    int64_t value;
    // Counts digits without the sign, so -5 with 3 gives -005; a longer number keeps all its
    // digits, and 0 still writes one digit.
    int min_digits;
    const char* text;
  } cases[] = {
      {0, 1, "0"},
      {7, 1, "7"},
      {10, 1, "10"},
      {99, 1, "99"},
      {100, 1, "100"},
      {12345, 1, "12345"},
      {-7, 1, "-7"},
      {-100, 1, "-100"},
      {5, 2, "05"},
      {12, 2, "12"},
      {123, 2, "123"},
      {9, 4, "0009"},
      {2024, 4, "2024"},
      {-5, 3, "-005"},
      {0, 0, "0"},
      {0, 2, "00"},
      {99, 2, "99"},
      {100, 2, "100"},
      {7, 0, "7"},
      {-1, 2, "-01"},
      {42, 3, "042"},
      {999'999, 1, "999999"},
      {1'000'000, 1, "1000000"},
      {-1'000'000'000, 1, "-1000000000"},
      {4'294'967'296, 1, "4294967296"},
      {999'999'999'999'999'999, 1, "999999999999999999"},
      {1'000'000'000'000'000'000, 1, "1000000000000000000"},
      {std::numeric_limits<int64_t>::max(), 1, "9223372036854775807"},
      {std::numeric_limits<int64_t>::min(), 1, "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    // The x already in the string shows that the number is appended and earlier text kept.
    std::u16string out = u"x";
    AppendDecimal(out, c.value, c.min_digits);
    EXPECT_EQ(out, u"x" + FromUtf8(c.text)) << c.value << " " << c.min_digits;
  }
}

}  // namespace
