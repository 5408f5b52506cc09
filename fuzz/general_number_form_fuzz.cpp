// GeneralNumberForm and FloatToDotStr on any double, against the exact
// decimal value of the double (expanded here with a small big integer).
// Properties:
// - "0", "INF", "-INF", "NAN" for the special values; otherwise a sign for
//   negative values and 1 to 15 significant digits, the last not 0, in the
//   fixed form for decimal exponents -3 to 15 and the scientific one outside;
// - the digits are the exact value rounded to 18 significant digits and then
//   cut to 15, half up on the 16th (an exact tie at the 18th may go either way);
// - so the text lies within half a unit of the 15th significant digit of the
//   exact value plus half a unit of the 18th: the second rounding can add up
//   to 0.0005 of a unit to the half unit that one rounding would allow;
// - FloatToDotStr is the same text with every "," turned into ".";
// - the same eight bytes as a count of ten-thousandths: CurrencyQuotient is
//   the double nearest count / 10000 (read from the exact decimal quotient by
//   from_chars), and the currency form is FloatToDotStr of it.
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "export/currency_quotient.h"
#include "export/general_number_form.h"
#include "export/value_formatting.h"
#include "fuzz/fuzz_input.h"

namespace {

// The double nearest count / 10000, read from the quotient's exact decimal text.
double NearestQuotient(int64_t count) {
  const uint64_t magnitude =
      count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%llu.%04u",
                                   static_cast<unsigned long long>(magnitude / 10000),
                                   static_cast<unsigned>(magnitude % 10000));
  double quotient = 0;
  std::from_chars(text, text + length, quotient);
  return count < 0 ? -quotient : quotient;
}

// A positive decimal number 0.digits * 10^exponent, digits without a leading 0.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The exact value of a finite positive double: mantissa * 2^q is
// mantissa * 2^q as an integer for q >= 0 and mantissa * 5^-q / 10^-q below.
Decimal ExactValue(double magnitude) {
  const auto bits = std::bit_cast<uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int q = -1074;
  if (biased != 0) {
    mantissa |= uint64_t{1} << 52;
    q = biased - 1075;
  }
  constexpr uint32_t kBase = 1'000'000'000;
  std::vector<uint32_t> limbs;  // least significant first
  for (; mantissa != 0; mantissa /= kBase) limbs.push_back(static_cast<uint32_t>(mantissa % kBase));
  auto multiply = [&limbs](uint64_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs) {
      const uint64_t product = limb * factor + carry;
      limb = static_cast<uint32_t>(product % kBase);
      carry = product / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs.push_back(static_cast<uint32_t>(carry % kBase));
  };
  int shift = 0;
  if (q >= 0) {
    for (int k = q; k > 0; k -= 30) multiply(uint64_t{1} << (k < 30 ? k : 30));
  } else {
    for (int k = -q; k > 0; k -= 13) {
      uint64_t power = 1;
      for (int i = 0; i < (k < 13 ? k : 13); ++i) power *= 5;
      multiply(power);
    }
    shift = -q;
  }
  Decimal exact;
  exact.digits = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    exact.digits += std::string(9 - part.size(), '0') + part;
  }
  exact.exponent = static_cast<int>(exact.digits.size()) - shift;
  return exact;
}

// The first `count` digits, padded with zeros, raised by one in the last place
// when `up`; a carry out of the first digit gives "1" and a larger exponent.
Decimal Cut(const Decimal& value, size_t count, bool up) {
  Decimal out{value.digits.substr(0, count), value.exponent};
  out.digits.resize(count, '0');
  if (up) {
    size_t i = count;
    while (i > 0 && out.digits[i - 1] == '9') out.digits[--i] = '0';
    if (i == 0) {
      out.digits = "1" + std::string(count - 1, '0');
      ++out.exponent;
    } else {
      ++out.digits[i - 1];
    }
  }
  return out;
}

// The rule's digits: nearest at 18 digits (both ways on an exact tie), then
// half up on the 16th, trailing zeros dropped.
std::vector<Decimal> RuleDigits(const Decimal& exact) {
  std::vector<bool> ups;
  const std::string tail = exact.digits.size() > 18 ? exact.digits.substr(18) : "";
  if (tail.empty() || tail[0] < '5') {
    ups = {false};
  } else if (tail[0] > '5' || tail.find_first_not_of('0', 1) != std::string::npos) {
    ups = {true};
  } else {
    ups = {false, true};
  }
  std::vector<Decimal> results;
  for (bool up : ups) {
    const Decimal at18 = Cut(exact, 18, up);
    Decimal at15 = Cut(at18, 15, at18.digits[15] >= '5');
    at15.digits.erase(at15.digits.find_last_not_of('0') + 1);
    results.push_back(at15);
  }
  return results;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads a general number form back, checking its shape; nothing when the
// shape is wrong.
std::optional<Decimal> ReadBack(std::u16string_view text, char16_t separator) {
  Decimal out;
  auto digits_at = [&text](size_t from) {
    size_t end = from;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end;
  };
  const size_t e_at = text.find(u'E');
  if (e_at != std::u16string_view::npos) {
    // d[.ddd]E[-]k
    if (text.size() < 3 || !IsDigit(text[0]) || text[0] == u'0') return std::nullopt;
    out.digits = static_cast<char>(text[0]);
    size_t i = 1;
    if (text[i] == separator) {
      const size_t end = digits_at(i + 1);
      if (end == i + 1 || end != e_at || text[end - 1] == u'0') return std::nullopt;
      for (size_t k = i + 1; k < end; ++k) out.digits += static_cast<char>(text[k]);
      i = end;
    }
    if (i != e_at) return std::nullopt;
    i = e_at + 1;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative) ++i;
    const size_t end = digits_at(i);
    if (end == i || end != text.size() || end - i > 4 || (text[i] == u'0' && end - i > 1)) {
      return std::nullopt;
    }
    int power = 0;
    for (size_t k = i; k < end; ++k) power = power * 10 + (text[k] - u'0');
    out.exponent = (negative ? -power : power) + 1;
    if (out.exponent <= 15 && out.exponent >= -3) return std::nullopt;
  } else {
    const size_t int_end = digits_at(0);
    if (int_end == 0 || (text[0] == u'0' && int_end > 1)) return std::nullopt;
    std::string fraction;
    if (int_end != text.size()) {
      if (text[int_end] != separator) return std::nullopt;
      const size_t end = digits_at(int_end + 1);
      if (end == int_end + 1 || end != text.size() || text[end - 1] == u'0') return std::nullopt;
      for (size_t k = int_end + 1; k < end; ++k) fraction += static_cast<char>(text[k]);
    }
    if (text[0] == u'0') {
      const size_t zeros = fraction.find_first_not_of('0');
      if (fraction.empty() || zeros > 3) return std::nullopt;
      out.digits = fraction.substr(zeros);
      out.exponent = -static_cast<int>(zeros);
    } else {
      out.digits = std::string(text.begin(), text.begin() + static_cast<ptrdiff_t>(int_end));
      out.exponent = static_cast<int>(int_end);
      if (out.exponent > 15) return std::nullopt;
      out.digits += fraction;
      out.digits.erase(out.digits.find_last_not_of('0') + 1);
    }
  }
  if (out.digits.empty() || out.digits.size() > 15) return std::nullopt;
  return out;
}

// |text - exact| <= 0.5 * 10^(e-15) + 0.5 * 10^(e-18), e the exponent of the
// exact value; counted in units of its 18th digit, that is 500.5.
bool WithinBound(const Decimal& text, const Decimal& exact) {
  const int places = text.exponent - exact.exponent;  // 0, or 1 after a carry
  if (places < 0 || places > 1) return false;
  uint64_t scaled_text = 0;  // the text in units of the exact value's 18th digit
  std::string padded = text.digits;
  padded.resize(static_cast<size_t>(18 + places), '0');
  for (char c : padded) scaled_text = scaled_text * 10 + static_cast<uint64_t>(c - '0');
  std::string head = exact.digits.substr(0, 18);
  head.resize(18, '0');
  uint64_t scaled_exact = 0;  // integer part; the digits after the 18th are the fraction
  for (char c : head) scaled_exact = scaled_exact * 10 + static_cast<uint64_t>(c - '0');
  const std::string tail = exact.digits.size() > 18 ? exact.digits.substr(18) : "";
  const bool fraction_at_least_half = !tail.empty() && tail[0] >= '5';
  const bool fraction_above_half =
      !tail.empty() &&
      (tail[0] > '5' || (tail[0] == '5' && tail.find_first_not_of('0', 1) != std::string::npos));
  if (scaled_text >= scaled_exact) {
    // text - (exact + fraction) <= 500.5
    const uint64_t d = scaled_text - scaled_exact;
    return d <= 500 || (d == 501 && fraction_at_least_half);
  }
  // (exact + fraction) - text <= 500.5
  const uint64_t d = scaled_exact - scaled_text;
  return d < 500 || (d == 500 && !fraction_above_half);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  const char16_t separator = size > 8 ? static_cast<char16_t>(data[8]) : u'.';

  const std::u16string text = GeneralNumberForm(value, separator);
  FormatSettings settings;
  settings.decimal_separator = separator;
  std::u16string dotted = text;
  for (char16_t& c : dotted) {
    if (c == u',') c = u'.';
  }
  FUZZ_CHECK(FloatToDotStr(value, settings) == dotted);

  // The same eight bytes as a count of ten-thousandths: the currency form is
  // the general form of the double nearest count / 10000 to the letter.
  int64_t count;
  std::memcpy(&count, data, sizeof count);
  for (const int64_t c : {count, count % 1'000'000'000'000'000}) {
    const double quotient = NearestQuotient(c);
    FUZZ_CHECK(CurrencyQuotient(c) == quotient);
    std::u16string currency;
    AppendCurrencyToDotStr(currency, c, settings);
    FUZZ_CHECK(currency == FloatToDotStr(quotient, settings));
  }

  if (value != value) {
    FUZZ_CHECK(text == u"NAN");
    return 0;
  }
  if (value == 0) {
    FUZZ_CHECK(text == u"0");
    return 0;
  }
  if (value - value != 0) {  // infinite
    FUZZ_CHECK(text == (value > 0 ? u"INF" : u"-INF"));
    return 0;
  }
  // A separator that looks like part of a number makes the text ambiguous.
  if (IsDigit(separator) || separator == u'-' || separator == u'E') return 0;

  const bool negative = value < 0;
  FUZZ_CHECK(!text.empty() && (text[0] == u'-') == negative);
  const std::optional<Decimal> read =
      ReadBack(std::u16string_view(text).substr(negative ? 1 : 0), separator);
  FUZZ_CHECK(read.has_value());

  const Decimal exact = ExactValue(negative ? -value : value);
  FUZZ_CHECK(WithinBound(*read, exact));
  bool follows_rule = false;
  for (const Decimal& expected : RuleDigits(exact)) {
    follows_rule =
        follows_rule || (expected.digits == read->digits && expected.exponent == read->exponent);
  }
  FUZZ_CHECK(follows_rule);
  return 0;
}
