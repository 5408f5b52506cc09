#pragma once

#include <cstdint>

#include "db/date_time_value.h"

/// The calendar parts of a date-time value.
struct DateTimeParts {
  int64_t day_number = 0;  // days after 30 December 1899
  int32_t year = 0;        // year, month and day are 0 on or before 31 December of year 0
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
  int32_t day_of_week = 0;  // 0 Sunday to 6 Saturday
};

/// Decodes a value rounded to the nearest millisecond (ties to even); the day is
/// taken toward zero and the time of day from the size of the fraction. A value
/// that is not a number decodes as 0; one beyond the range of a 64-bit
/// millisecond count as the nearest end of that range.
DateTimeParts DecodeDateTime(DateTimeValue value);
