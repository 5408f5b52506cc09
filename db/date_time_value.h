#pragma once

#include <cstdint>

/// A date-time value: days since 30 December 1899, 00:00; the integral part
/// (toward zero) is the day, the size of the fraction the time of day.
using DateTimeValue = double;

/// A currency value: a signed count of ten-thousandths.
using CurrencyValue = int64_t;
