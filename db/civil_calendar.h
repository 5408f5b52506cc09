#pragma once

#include <cstdint>

// The proleptic Gregorian calendar in both directions, counted in the days of
// DateTimeValue: day 0 is 30 December 1899, earlier days are negative. The
// arithmetic runs in 400-year eras that start on 1 March, so that the leap
// day falls at the end of a year.

/// A calendar date; month and day count from 1.
struct CivilDate {
  int64_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
};

namespace civil_calendar {
// 30 December 1899 counted from 1 March of year 0, the first era's first day.
inline constexpr int64_t kDay0FromEra0 = 693'899;
}  // namespace civil_calendar

/// The day number of a date: days after 30 December 1899.
constexpr int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146'097 + day_of_era - civil_calendar::kDay0FromEra0;
}

/// The date of a day number (days after 30 December 1899).
constexpr CivilDate CivilFromDays(int64_t day_number) {
  const int64_t z = day_number + civil_calendar::kDay0FromEra0;
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const int64_t day_of_era = z - era * 146'097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t shifted_month = (5 * day_of_year + 2) / 153;  // 0 is March
  CivilDate date;
  date.day = static_cast<int32_t>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  date.month = static_cast<int32_t>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  date.year = year_of_era + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

static_assert(DaysFromCivil(1899, 12, 30) == 0);
static_assert(DaysFromCivil(0, 3, 1) == -civil_calendar::kDay0FromEra0);
