#pragma once

#include "db/date_time_value.h"

inline constexpr double kMsPerDay = 86'400'000.0;

/// The date-time value of a time of day on a day number.
inline DateTimeValue At(DateTimeValue day, int hour, int minute, int second, int ms = 0) {
  return day + (hour * 3'600'000 + minute * 60'000 + second * 1000 + ms) / kMsPerDay;
}
