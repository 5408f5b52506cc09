#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Numbers and texts both ways, as the data layer reads and shows them.

/// 10^0 to 10^19, every power of ten an unsigned 64-bit integer holds.
inline constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
  std::array<uint64_t, 20> powers{};
  powers[0] = 1;
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

/// The 32-bit integer a text holds: optional leading spaces, an optional "+" or
/// "-", then decimal digits (-2147483648 to 2147483647), or after "$", "x", "X",
/// "0x" or "0X" at most eight hexadecimal digits taken as a two's-complement
/// value; nothing may follow. Throws ConversionError
/// "''<text>'' is not a valid integer value" otherwise.
int32_t TextToInteger(std::u16string_view text);

// The texts below are the data layer's own: decimal digits, "-" before a
// negative value, "." as the decimal separator, no grouping.

/// An integer: "-42".
std::u16string IntegerText(int64_t value);
/// A scaled integer value * 10^scale (scale <= 0), trailing zeros of the
/// fraction dropped: 1250 with scale -2 gives "12.5".
std::u16string ScaledIntegerText(int64_t value, int scale);
/// The shortest text that reads back as the same double: "0.1", "1e+300".
std::u16string FloatText(double value);
