// Rounding a double's exact product: values just off a half ten-thousandth
// on both sides, exact halves, and both ends of the 64-bit range. Run by the
// Windows builds too, whose 32-bit form computes on the x87 unit.
#include "db/exact_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ExactRounding, TenThousandthsFromTheExactValue) {
  const struct {
    double value;
    std::optional<int64_t> count;
  } cases[] = {
      // The doubles nearest these lie just above the half: rounded after a
      // rounding of the product, they went down.
      {0.12345, 1235},
      {0.00005, 1},
      {-0.00005, -1},
      {0.00025, 3},
      // Just below it, where the rounded product lies above it.
      {123.45675, 1234567},
      {0.00015, 1},
      {2.5e-5, 0},
      // Exact halves, to the even count.
      {0.03125, 312},
      {0.09375, 938},
      {-0.03125, -312},
      {0.0, 0},
      {-0.0, 0},
      {5e-324, 0},
      // The ends: the last doubles inside, the first outside. -922337203685477.625
      // is -9223372036854776250 ten-thousandths, although its product rounds to -2^63.
      {922337203685477.5, 9223372036854775000},
      {-922337203685477.5, -9223372036854775000},
      {922337203685477.625, std::nullopt},
      {-922337203685477.625, std::nullopt},
      {1e300, std::nullopt},
      {-1e300, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {-std::numeric_limits<double>::infinity(), std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundedProduct(c.value, 10000), c.count);
  }
}

TEST(ExactRounding, IntegersHalfToEvenUpToTheEndsOfInt64) {
  const struct {
    double value;
    std::optional<int64_t> integer;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.49999999999999994, 0},
      {2251799813685248.5, 2251799813685248},
      {2251799813685249.5, 2251799813685250},
      {9223372036854774784.0, 9223372036854774784},  // the last double below 2^63
      {9223372036854775808.0, std::nullopt},         // 2^63
      {-9223372036854775808.0, std::numeric_limits<int64_t>::min()},
      {-9223372036854777856.0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundedProduct(c.value, 1), c.integer);
  }
}

}  // namespace
