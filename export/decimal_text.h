#pragma once

#include <cstdint>
#include <string>

/// Appends the decimal digits of `value`, a "-" in front when it is negative,
/// with zeros after the sign until there are at least `min_digits` digits.
void AppendDecimal(std::u16string& out, int64_t value, int min_digits = 1);
