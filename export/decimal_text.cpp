#include "export/decimal_text.h"

#include <cstddef>

void AppendDecimal(std::u16string& out, int64_t value, int min_digits) {
  char16_t digits[20];  // 2^64 has 20 digits
  char16_t* const end = digits + 20;
  char16_t* first = end;
  // Negated as unsigned, so that the lowest int64_t has a magnitude too.
  uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    *--first = static_cast<char16_t>(u'0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) out += u'-';
  const ptrdiff_t count = end - first;
  if (min_digits > count) out.append(static_cast<size_t>(min_digits - count), u'0');
  out.append(first, end);
}
