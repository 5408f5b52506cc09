#pragma once

#include <string>

/// Appends the general number form of a double: at most 15 significant digits,
/// fixed notation for decimal exponents -3 to 15, scientific ("1.5E-5") outside
/// them, "0", "INF", "-INF" and "NAN" for the special values. No thousands
/// separator.
void AppendGeneralNumberForm(std::u16string& out, double value, char16_t decimal_separator);

/// The general number form on its own.
std::u16string GeneralNumberForm(double value, char16_t decimal_separator);
