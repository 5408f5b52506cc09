#include "export/date_decoding.h"

#include <cmath>
#include <iomanip>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(DecodeDateTime, Table) {
  const double ms = 1 / 86'400'000.0;
  const struct {
    DateTimeValue value;
    int32_t year, month, day, hour, minute, second, millisecond, day_of_week;
  } cases[] = {
      {0, 1899, 12, 30, 0, 0, 0, 0, 6},
      {-1.25, 1899, 12, 29, 6, 0, 0, 0, 5},
      {0.5, 1899, 12, 30, 12, 0, 0, 0, 6},
      {-0.5, 1899, 12, 30, 12, 0, 0, 0, 6},
      {-0.0, 1899, 12, 30, 0, 0, 0, 0, 6},
      {45366 + 0.75 + 7 * ms, 2024, 3, 15, 18, 0, 0, 7, 5},
      {36585, 2000, 2, 29, 0, 0, 0, 0, 2},
      {60, 1900, 2, 28, 0, 0, 0, 0, 3},
      {61, 1900, 3, 1, 0, 0, 0, 0, 4},
      {2958465 + 1 - ms, 9999, 12, 31, 23, 59, 59, 999, 5},
      {2958466, 10000, 1, 1, 0, 0, 0, 0, 6},
      {-693593, 1, 1, 1, 0, 0, 0, 0, 1},
      {-693593.75, 1, 1, 1, 18, 0, 0, 0, 1},
      // 31 December of year 0 and earlier: no calendar date, but a time of day
      {-693594, 0, 0, 0, 0, 0, 0, 0, 0},
      {-693594.5, 0, 0, 0, 12, 0, 0, 0, 0},
      {-1e9, 0, 0, 0, 0, 0, 0, 0, 1},
      // half a millisecond or less before midnight is midnight of the next day
      {45366 + 1 - 0.4 * ms, 2024, 3, 16, 0, 0, 0, 0, 6},
      {45366 + 1 - 0.6 * ms, 2024, 3, 15, 23, 59, 59, 999, 5},
      {-(1 - 0.4 * ms), 1899, 12, 29, 0, 0, 0, 0, 5},
      // 2^-11 days is exactly 42187.5 ms and 3 * 2^-11 exactly 126562.5 ms:
      // ties go to the even millisecond.
      {std::ldexp(1.0, -11), 1899, 12, 30, 0, 0, 42, 188, 6},
      {3 * std::ldexp(1.0, -11), 1899, 12, 30, 0, 2, 6, 562, 6},
  };
  for (const auto& c : cases) {
    const DateTimeParts p = DecodeDateTime(c.value);
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.value);
    EXPECT_EQ(p.year, c.year);
    EXPECT_EQ(p.month, c.month);
    EXPECT_EQ(p.day, c.day);
    EXPECT_EQ(p.hour, c.hour);
    EXPECT_EQ(p.minute, c.minute);
    EXPECT_EQ(p.second, c.second);
    EXPECT_EQ(p.millisecond, c.millisecond);
    if (c.year != 0) {
      EXPECT_EQ(p.day_of_week, c.day_of_week);
    }
  }
}

TEST(DecodeDateTime, NegativeDayIsTakenTowardZero) {
  // -45366.25 lies 45366 days before the zero day, at 06:00.
  const DateTimeParts p = DecodeDateTime(-45366.25);
  EXPECT_EQ(p.day_number, -45366);
  EXPECT_EQ(p.hour, 6);
}

TEST(DecodeDateTime, ValuesOutsideTheCalendarDoNotFail) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(DecodeDateTime(std::nan("")).day_number, 0);
  EXPECT_GT(DecodeDateTime(inf).year, 10000);
  EXPECT_EQ(DecodeDateTime(-inf).year, 0);
  EXPECT_GT(DecodeDateTime(1e300).year, 10000);
}

}  // namespace
