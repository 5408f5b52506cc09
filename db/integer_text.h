#pragma once

#include <cstdint>
#include <string_view>

/// The 32-bit integer a text holds: optional leading spaces, an optional "+" or
/// "-", then decimal digits (-2147483648 to 2147483647), or after "$", "x", "X",
/// "0x" or "0X" at most eight hexadecimal digits taken as a two's-complement
/// value; nothing may follow. Throws ConversionError
/// "''<text>'' is not a valid integer value" otherwise.
int32_t TextToInteger(std::u16string_view text);
