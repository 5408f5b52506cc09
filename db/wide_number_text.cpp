/*
 * Converts the text of wide database numbers to a 64-bit scaled integer or a double, and words the
 * reason when that cannot be done. The two readers return a value together with a fault, and the
 * value counts only when the fault is kNone. A caller passes the fault on to UnwritableValueText,
 * which builds the whole message around WideNumberFaultText. Nothing here throws on bad input or
 * keeps state between calls.
 */
#include "db/wide_number_text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "db/number_text.h"
#include "text/letter_case.h"

namespace {

constexpr uint64_t kLargestNegativeMagnitude = uint64_t{1} << 63;  // of INT64_MIN

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `word` in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  return LowerCaseAscii(text) == word;
}

// The power of ten of a decimal number's leading digit: 2 for "123.4", -3 for
// "0.0012", 400 for "1E+400". Its sign tells too large from too small; the
// server's exponents stay within a few thousand.
long long LeadingDigitExponent(std::string_view digits) {
  long long exponent = 0;
  const size_t marker = digits.find_first_of("eE");
  if (marker != std::string_view::npos) {
    const char* at = digits.data() + marker + 1;
    const char* const end = digits.data() + digits.size();
    if (at != end && *at == '+') ++at;
    std::from_chars(at, end, exponent);
    digits = digits.substr(0, marker);
  }
  // Without a point, find gives npos and the minimum puts the point just after the last digit.
  const size_t point = std::min(digits.find('.'), digits.size());
  const size_t first = digits.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  const auto position = static_cast<long long>(first);
  const auto point_at = static_cast<long long>(point);
  // For "123.4" the point is at 3 and the first nonzero digit at 0, so 3 - 0 - 1 = 2. For "0.0012"
  // they are at 1 and 4, so 1 - 4 = -3; the point itself takes one position, hence no further -1.
  return exponent + (first < point ? point_at - position - 1 : point_at - position);
}

}  // namespace

ScaledIntegerReading ReadScaledInteger(std::string_view text, int scale) {
  const size_t decimals = scale < 0 ? static_cast<size_t>(-scale) : 0;
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
  // The negative side reaches one further than the positive, so the sign must be known before
  // digits are added.
  const uint64_t limit = negative ? kLargestNegativeMagnitude : kLargestNegativeMagnitude - 1;

  uint64_t magnitude = 0;
  bool past = false;
  bool any_digit = false;
  bool in_fraction = false;
  size_t fraction_digits = 0;
  const auto add_digit = [&](unsigned digit) {
    // Tests magnitude * 10 + digit against the limit without computing it, as the product could
    // wrap. With the positive limit 9223372036854775807, a magnitude of 922337203685477580 accepts
    // a 7 but not an 8. After a failure the scan goes on, so a bad character later in the text is
    // still reported as kUnreadable.
    if (magnitude > (limit - digit) / 10) {
      past = true;
    } else {
      magnitude = magnitude * 10 + digit;
    }
  };
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !in_fraction) {
      in_fraction = true;
      continue;
    }
    if (!IsDigit(c)) return {0, WideNumberFault::kUnreadable};
    any_digit = true;
    const auto digit = static_cast<unsigned>(c - '0');
    if (in_fraction && ++fraction_digits > decimals) {
      // The server writes a column's value with its scale's digits; a further
      // one would be a value the scale cannot hold.
      if (digit != 0) return {0, WideNumberFault::kUnreadable};
      continue;
    }
    add_digit(digit);
  }
  if (!any_digit) return {0, WideNumberFault::kUnreadable};
  // Supplies the decimals the text left out: at scale -2, "1.5" has collected 15 and becomes 150.
  // The zeros go through add_digit because this scaling can pass the limit too.
  for (size_t i = std::min(fraction_digits, decimals); i < decimals; ++i) add_digit(0);
  if (past) return {0, WideNumberFault::kPastInt64};
  // The magnitude of INT64_MIN does not fit in int64_t, so it cannot be cast and negated like the
  // others.
  const int64_t value = !negative                                ? static_cast<int64_t>(magnitude)
                        : magnitude == kLargestNegativeMagnitude ? INT64_MIN
                                                                 : -static_cast<int64_t>(magnitude);
  return {value, WideNumberFault::kNone};
}

DoubleReading ReadDecFloatAsDouble(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  std::string_view body = text;
  if (!body.empty() && (body[0] == '-' || body[0] == '+')) body.remove_prefix(1);
  if (EqualsIgnoringCase(body, "nan") || EqualsIgnoringCase(body, "snan")) {
    return {0, WideNumberFault::kNotANumber};
  }
  if (EqualsIgnoringCase(body, "infinity") || EqualsIgnoringCase(body, "inf")) {
    return {0, WideNumberFault::kInfinite};
  }
  // Rejects a second sign, as in "+-5", and any other word before from_chars sees it.
  if (body.empty() || !(IsDigit(body[0]) || body[0] == '.')) {
    return {0, WideNumberFault::kUnreadable};
  }
  // from_chars rounds to the nearest double, as the server's own conversion of
  // a DECFLOAT to DOUBLE PRECISION does, and takes no "+" before the digits.
  double value = 0;
  const char* begin = negative ? text.data() : body.data();
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(begin, end, value, std::chars_format::general);
  // Checked before the error code: an out-of-range number still sets ptr to its end, so trailing
  // text makes the input unreadable whatever its size.
  if (ptr != end) return {0, WideNumberFault::kUnreadable};
  if (error == std::errc::result_out_of_range) {
    // from_chars reports too large and too small alike and leaves value untouched. "1E+400" has
    // leading exponent 400 and is a fault, while "-1E-400" has -400 and becomes -0.0.
    if (LeadingDigitExponent(body) > 0) return {0, WideNumberFault::kPastDouble};
    return {negative ? -0.0 : 0.0, WideNumberFault::kNone};
  }
  if (error != std::errc()) return {0, WideNumberFault::kUnreadable};
  return {value, WideNumberFault::kNone};
}

std::u16string WideNumberFaultText(WideNumberFault fault, int scale) {
  switch (fault) {
    case WideNumberFault::kPastInt64:
      if (scale < 0) {
        return u"which is past the range of a 64-bit integer with " + IntegerText(-scale) +
               u" decimal places";
      }
      return u"which is past the range of a 64-bit integer";
    case WideNumberFault::kPastDouble:
      return u"which is past the range of a double";
    case WideNumberFault::kNotANumber:
      return u"which is not a number";
    case WideNumberFault::kInfinite:
      return u"which is not a finite number";
    case WideNumberFault::kUnreadable:
      return u"which is no number the program can read";
    case WideNumberFault::kNone:
      break;
  }
  return u"";
}

std::u16string UnwritableValueText(std::u16string_view query, std::u16string_view field,
                                   std::u16string_view value, WideNumberFault fault, int scale) {
  std::u16string text(query);
  text += u": Field '";
  text += field;
  text += u"' holds ";
  text += value;
  text += u", ";
  text += WideNumberFaultText(fault, scale);
  return text;
}
