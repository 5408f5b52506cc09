#pragma once

#include <cstdint>

/// The double nearest a count of ten-thousandths divided by 10000 (ties to the
/// even significand), the same in every build whatever its floating-point
/// unit: a count past 2^53 is not rounded to a double before it is divided.
double CurrencyQuotient(int64_t ten_thousandths);
