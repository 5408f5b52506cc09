#include "export/date_decoding.h"

#include <cmath>

#include "db/civil_calendar.h"

namespace {

constexpr int64_t kMsPerDay = 86'400'000;
// Day number of 31 December of year 0; it and every earlier day decode as 0.0.0.
constexpr int64_t kLastDayOfYear0 = DaysFromCivil(0, 12, 31);
static_assert(kLastDayOfYear0 == -693'594);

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
  if (parts.day_number > kLastDayOfYear0) {
    const CivilDate date = CivilFromDays(parts.day_number);
    parts.year = static_cast<int32_t>(date.year);
    parts.month = date.month;
    parts.day = date.day;
  }
  return parts;
}
