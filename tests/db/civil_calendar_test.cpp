/*
 * Checks the two conversions between calendar dates and day numbers against each other and against
 * fixed values. The first test ties the numbering to known dates; the second walks through some
 * four million consecutive days with a calendar of its own.
 */
#include "db/civil_calendar.h"

#include <gtest/gtest.h>

namespace {

// Day 0 is 30 December 1899 and earlier days are negative. Years are counted with a year 0, so 31
// December of year -1 is 60 days before 29 February of year 0.
TEST(CivilCalendar, DayNumbersOfKnownDatesBothWays) {
  const struct {
    int64_t year;
    int32_t month, day;
    int64_t day_number;
  } cases[] =
      {
          {1899, 12, 30, 0},      {1899, 12, 29, -1},        {1900, 1, 1, 2},
          {1900, 2, 28, 60},      {1900, 3, 1, 61},  // 1900 has no 29 February
          {2000, 2, 29, 36'585},  {2000, 3, 1, 36'586},      {2024, 3, 15, 45'366},
          {1, 1, 1, -693'593},    {9999, 12, 31, 2'958'465}, {0, 3, 1, -693'899},
          {0, 2, 29, -693'900},  // year 0 is a leap year
          {-1, 12, 31, -693'960}, {-400, 3, 1, -839'996},
      };

  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), c.day_number);
    const CivilDate date = CivilFromDays(c.day_number);
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.day, c.day);
  }
}

TEST(CivilCalendar, EveryDayOfTenThousandYearsGoesBothWaysInOrder) {
  // From 1 January of year -1000 to 31 December 9999, day after day.
  CivilDate expected{-1000, 1, 1};
  // Both bounds come from the function under test, so a shift shared by both conversions would
  // pass here; the known dates above are what rule it out.
  const int64_t first = DaysFromCivil(-1000, 1, 1);
  const int64_t last = DaysFromCivil(9999, 12, 31);
  for (int64_t day_number = first; day_number <= last; ++day_number) {
    const CivilDate date = CivilFromDays(day_number);
    // ASSERT ends the test at the first wrong day, since one slip would otherwise be reported for
    // every later day too.
    ASSERT_EQ(date.year, expected.year) << day_number;
    ASSERT_EQ(date.month, expected.month) << day_number;
    ASSERT_EQ(date.day, expected.day) << day_number;
    ASSERT_EQ(DaysFromCivil(date.year, date.month, date.day), day_number);
    // The next day, by the calendar's own rules.
    const bool leap =
        expected.year % 4 == 0 && (expected.year % 100 != 0 || expected.year % 400 == 0);
    const int32_t month_length[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (++expected.day > month_length[expected.month - 1]) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
}

}  // namespace
