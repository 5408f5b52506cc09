#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Firebird 4's wide numbers, INT128 and DECFLOAT, as the server writes them
/// out as text, read into the forms Firebird 3 gave such columns: a 64-bit
/// integer of the column's scale, and a double.

/// Why a wide number has no such form.
enum class WideNumberFault {
  kNone,
  kPastInt64,   // an integer past the 64 bits of a BIGINT at its scale
  kPastDouble,  // a magnitude past the largest double
  kNotANumber,  // NaN or sNaN
  kInfinite,    // Infinity or -Infinity
  kUnreadable,  // no number the server writes
};

struct ScaledIntegerReading {
  int64_t value = 0;
  WideNumberFault fault = WideNumberFault::kNone;
};

/// The decimal text of a scaled integer ("-12.50", "170141183460469231731687303715884105727")
/// as the 64-bit integer value * 10^-scale of a column of that scale (scale <= 0).
ScaledIntegerReading ReadScaledInteger(std::string_view text, int scale);

struct DoubleReading {
  double value = 0;
  WideNumberFault fault = WideNumberFault::kNone;
};

/// The text of a DECFLOAT ("2.5", "-1.5E+6144", "NaN", "-Infinity") as the
/// nearest double. A magnitude below the smallest double reads as zero of its
/// sign, as it does in a double column.
DoubleReading ReadDecFloatAsDouble(std::string_view text);

/// Why the value cannot be written, completing "Field 'X' holds <text>, ":
/// "which is past the range of a 64-bit integer", for a scale below 0 with
/// " with N decimal places" after it, and so on.
std::u16string WideNumberFaultText(WideNumberFault fault, int scale);

/// The text of a value that has no form here: "<query>: Field '<field>' holds
/// <value>, " and the fault's text.
std::u16string UnwritableValueText(std::u16string_view query, std::u16string_view field,
                                   std::u16string_view value, WideNumberFault fault, int scale);
