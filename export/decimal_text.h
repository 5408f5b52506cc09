#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

/// The most units WriteDecimal writes for `min_digits`: a sign and the 19
/// digits of the widest int64_t, or the sign and `min_digits`.
constexpr size_t MostDecimalUnits(int min_digits = 1) {
  return 1 + static_cast<size_t>(std::max(min_digits, 19));
}

/// Writes the decimal digits of `value` from `at`, a "-" in front when it is
/// negative, with zeros after the sign until there are at least `min_digits`
/// digits; returns the end of what it wrote.
char16_t* WriteDecimal(char16_t* at, int64_t value, int min_digits = 1);

/// Appends what WriteDecimal writes.
void AppendDecimal(std::u16string& out, int64_t value, int min_digits = 1);
