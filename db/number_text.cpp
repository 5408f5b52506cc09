/*
 * Converts between UTF-16 text and numbers. TextToInteger parses in one forward pass, and the
 * other functions have std::to_chars write digits into a stack buffer and then widen them.
 * std::to_chars ignores the locale, so the decimal separator is a point on every machine. No state
 * is kept between calls, and each rejected input leaves through Refuse, which quotes the whole
 * text.
 */
#include "db/number_text.h"

#include <charconv>
#include <cstdlib>

#include "db/database_error.h"

namespace {

// Copying char by char is enough because the callers pass only ASCII, whose codes are the same in
// UTF-16.
std::u16string Widen(const char* begin, const char* end) { return std::u16string(begin, end); }

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

[[noreturn]] void Refuse(std::u16string_view text) {
  throw ConversionError(u"''" + std::u16string(text) + u"'' is not a valid integer value");
}

}  // namespace

int32_t TextToInteger(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }

  bool hexadecimal = false;
  if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    hexadecimal = true;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == u'0' &&
             (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hexadecimal = true;
    i += 2;
  }

  const size_t first_digit = i;
  int64_t magnitude = 0;
  if (hexadecimal) {
    uint32_t bits = 0;
    for (; i < text.size(); ++i) {
      const int digit = HexDigit(text[i]);
      // A ninth digit is refused even after leading zeros, so the shift below never pushes a digit
      // out of the 32 bits.
      if (digit < 0 || i - first_digit == 8) Refuse(text);
      bits = (bits << 4) | static_cast<uint32_t>(digit);
    }
    if (i == first_digit) Refuse(text);
    // Eight digits are a 32-bit pattern: $FFFFFFFF is -1.
    const int64_t value = static_cast<int32_t>(bits);
    // The sign is applied in 64 bits because -$80000000 gives 2147483648, too large for int32_t;
    // the cast through uint32_t wraps it to -2147483648. Likewise -$FFFFFFFF gives 1.
    return static_cast<int32_t>(static_cast<uint32_t>(negative ? -value : value));
  }
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') Refuse(text);
    magnitude = magnitude * 10 + (text[i] - u'0');
    // Checked after each digit, so magnitude cannot overflow however long the text is. The limit
    // is one above the largest int32_t to let "-2147483648" through; without the minus sign that
    // value is refused after the loop.
    if (magnitude > 2147483648LL) Refuse(text);
  }
  if (i == first_digit) Refuse(text);
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > 2147483647LL) Refuse(text);
  return static_cast<int32_t>(value);
}

std::u16string IntegerText(int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Widen(buffer, result.ptr);
}

std::u16string ScaledIntegerText(int64_t value, int scale) {
  if (scale >= 0) return IntegerText(value);
  // Digits of the magnitude, computed unsigned so that INT64_MIN has one.
  const bool negative = value < 0;
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  std::string digits(buffer, result.ptr);
  const size_t decimals = static_cast<size_t>(-scale);
  // Zeros are added until one digit is left before the point: 5 with scale -2 becomes "005", split
  // into "0" and "05", giving "0.05".
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string fraction = digits.substr(digits.size() - decimals);
  digits.resize(digits.size() - decimals);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = negative ? "-" + digits : digits;
  if (!fraction.empty()) text += "." + fraction;
  return Widen(text.data(), text.data() + text.size());
}

std::u16string FloatText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Widen(buffer, result.ptr);
}
