#include "export/decimal_text.h"

void AppendDecimal(std::u16string& out, int64_t value, int min_digits) {
  char16_t digits[20];  // 2^64 has 20 digits
  int count = 0;
  // Negated as unsigned, so that the lowest int64_t has a magnitude too.
  uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[count++] = static_cast<char16_t>(u'0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  // Unit by unit: the numbers are short, and += stays inline.
  if (value < 0) out += u'-';
  for (int i = count; i < min_digits; ++i) out += u'0';
  while (count > 0) out += digits[--count];
}
