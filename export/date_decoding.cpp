#include "export/date_decoding.h"

#include <cmath>

namespace {

constexpr int64_t kMsPerDay = 86'400'000;
// Day number of 31 December of year 0; it and every earlier day decode as 0.0.0.
constexpr int64_t kLastDayOfYear0 = -693'594;
// Day number of 1 March of year 0, the start of the 400-year eras below.
constexpr int64_t kMarch1Year0 = -693'899;

void CivilFromDays(int64_t day_number, DateTimeParts& parts) {
  // Proleptic Gregorian calendar counted in 400-year eras starting 1 March, so
  // that the leap day falls at the end of a year.
  const int64_t z = day_number - kMarch1Year0;
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const int64_t day_of_era = z - era * 146'097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t shifted_month = (5 * day_of_year + 2) / 153;  // 0 is March
  parts.day = static_cast<int32_t>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  parts.month = static_cast<int32_t>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  parts.year = static_cast<int32_t>(year_of_era + era * 400 + (parts.month <= 2 ? 1 : 0));
}

}  // namespace

DateTimeParts DecodeDateTime(DateTimeValue value) {
  // The default rounding mode rounds ties to even.
  double rounded = std::nearbyint(value * static_cast<double>(kMsPerDay));
  constexpr double kLimit = 9.2e18;  // inside the int64_t range
  if (std::isnan(rounded)) rounded = 0;
  if (rounded > kLimit) rounded = kLimit;
  if (rounded < -kLimit) rounded = -kLimit;
  const int64_t ms = static_cast<int64_t>(rounded);
  const int64_t magnitude = ms < 0 ? -ms : ms;

  DateTimeParts parts;
  parts.day_number = ms < 0 ? -(magnitude / kMsPerDay) : magnitude / kMsPerDay;
  int64_t ms_of_day = magnitude % kMsPerDay;
  parts.hour = static_cast<int32_t>(ms_of_day / 3'600'000);
  ms_of_day %= 3'600'000;
  parts.minute = static_cast<int32_t>(ms_of_day / 60'000);
  ms_of_day %= 60'000;
  parts.second = static_cast<int32_t>(ms_of_day / 1000);
  parts.millisecond = static_cast<int32_t>(ms_of_day % 1000);
  // 30 December 1899 was a Saturday.
  parts.day_of_week = static_cast<int32_t>(((parts.day_number + 6) % 7 + 7) % 7);
  if (parts.day_number > kLastDayOfYear0) CivilFromDays(parts.day_number, parts);
  return parts;
}
