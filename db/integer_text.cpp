/*
 * Parses a text in one pass: spaces, sign, hexadecimal prefix, then digits to the very end. Every
 * failure goes through Refuse, which quotes the whole text, so trailing blanks are refused too.
 */
#include "db/integer_text.h"

#include <string>

#include "db/database_error.h"

namespace {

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
  } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hexadecimal = true;
    i += 2;
  }

  const size_t first_digit = i;
  int64_t magnitude = 0;
  if (hexadecimal) {
    uint32_t bits = 0;
    for (; i < text.size(); ++i) {
      const int digit = HexDigit(text[i]);
      // Leading zeros count towards the eight digits.
      if (digit < 0 || i - first_digit == 8) Refuse(text);
      bits = (bits << 4) | static_cast<uint32_t>(digit);
    }
    if (i == first_digit) Refuse(text);
    // Eight digits are a 32-bit pattern: $FFFFFFFF is -1.
    const int64_t value = static_cast<int32_t>(bits);
    // Negating in 64 bits keeps -$80000000 from overflowing; it wraps back to -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(negative ? -value : value));
  }
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') Refuse(text);
    magnitude = magnitude * 10 + (text[i] - u'0');
    // Checking after each digit keeps magnitude far from overflow. 2147483648 must pass here, as
    // it is valid after a minus; the check below refuses it without one.
    if (magnitude > 2147483648LL) Refuse(text);
  }
  // Empty text, blanks or a lone sign end here.
  if (i == first_digit) Refuse(text);
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > 2147483647LL) Refuse(text);
  return static_cast<int32_t>(value);
}
