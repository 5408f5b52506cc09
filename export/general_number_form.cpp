/*
 * Turns a double into text in two stages: ToDigits reduces the magnitude to at most 15 decimal
 * digits and a power of ten, then AppendGeneralNumberForm lays them out in fixed or scientific
 * notation. NaN, the infinities and zero are answered first, because the digit stage needs a
 * finite magnitude above zero. The notation is chosen from the exponent after rounding, so a carry
 * can move a value from one form to the other.
 */
#include "export/general_number_form.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "export/decimal_text.h"

namespace {

constexpr int kDigits = 15;

// The magnitude as digits d1...dn (1 to 15, dn not 0) and the exponent e with
// magnitude = 0.d1...dn * 10^e.
struct DecimalDigits {
  char digits[kDigits];
  int count;
  int exponent;
};

DecimalDigits ToDigits(double magnitude) {
  // First rounding: 18 significant digits, correctly rounded by to_chars
  // ("d.ddddddddddddddddde+XX").
  char buffer[32];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
  const char* exponent_text = buffer + 20;  // after "d." and 17 digits, then 'e'
  int scientific_exponent = 0;
  // from_chars takes a minus sign but no plus, so the plus has to be stepped over.
  std::from_chars(exponent_text + (exponent_text[0] == '+' ? 1 : 0), result.ptr,
                  scientific_exponent);

  DecimalDigits out{};
  out.digits[0] = buffer[0];
  for (int i = 1; i < kDigits; ++i) out.digits[i] = buffer[i + 1];
  out.exponent = scientific_exponent + 1;

  // Second rounding: cut to 15 digits, rounding half up on the 16th.
  if (buffer[kDigits + 1] >= '5') {
    int i = kDigits - 1;
    while (i >= 0 && out.digits[i] == '9') out.digits[i--] = '0';
    if (i >= 0) {
      ++out.digits[i];
    } else {
      // Every digit was a nine: 999999999999999.875 becomes the digit 1 with exponent 16, and is
      // then written as 1E15.
      out.digits[0] = '1';
      for (int j = 1; j < kDigits; ++j) out.digits[j] = '0';
      ++out.exponent;
    }
  }
  out.count = kDigits;
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
  return out;
}

void AppendAscii(std::u16string& out, const char* begin, const char* end) {
  for (const char* p = begin; p != end; ++p) out += static_cast<char16_t>(*p);
}

}  // namespace

void AppendGeneralNumberForm(std::u16string& out, double value, char16_t decimal_separator) {
  if (std::isnan(value)) {
    out += u"NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? u"INF" : u"-INF";
    return;
  }
  // Negative zero compares equal too, so it gets no sign.
  if (value == 0) {
    out += u'0';
    return;
  }

  const DecimalDigits d = ToDigits(std::fabs(value));
  const char* digits = d.digits;
  const int n = d.count;
  const int e = d.exponent;
  if (value < 0) out += u'-';

  if (e > kDigits || e < -3) {
    out += static_cast<char16_t>(digits[0]);
    if (n > 1) {
      out += decimal_separator;
      AppendAscii(out, digits + 1, digits + n);
    }
    out += u'E';
    AppendDecimal(out, e - 1);
  } else if (e >= 1) {
    // No fraction is left: 1500 has digits 15 and e = 4, so two zeros follow.
    if (n <= e) {
      AppendAscii(out, digits, digits + n);
      out.append(static_cast<size_t>(e - n), u'0');
    } else {
      AppendAscii(out, digits, digits + e);
      out += decimal_separator;
      AppendAscii(out, digits + e, digits + n);
    }
  } else {
    // 0.00015 has digits 15 and e = -3, so three zeros come before them.
    out += u'0';
    out += decimal_separator;
    out.append(static_cast<size_t>(-e), u'0');
    AppendAscii(out, digits, digits + n);
  }
}

std::u16string GeneralNumberForm(double value, char16_t decimal_separator) {
  std::u16string out;
  out.reserve(24);
  AppendGeneralNumberForm(out, value, decimal_separator);
  return out;
}
