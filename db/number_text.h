#pragma once

#include <cstdint>
#include <string>

/// Numbers as the data layer shows them in its own texts: decimal digits,
/// "-" before a negative value, "." as the decimal separator, no grouping.

/// An integer: "-42".
std::u16string IntegerText(int64_t value);
/// A scaled integer value * 10^scale (scale <= 0), trailing zeros of the
/// fraction dropped: 1250 with scale -2 gives "12.5".
std::u16string ScaledIntegerText(int64_t value, int scale);
/// The shortest text that reads back as the same double: "0.1", "1e+300".
std::u16string FloatText(double value);
