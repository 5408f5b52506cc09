#include "export/decimal_text.h"

#include <array>
#include <cstddef>

namespace {

// "00" to "99": two digits for each division by 100.
constexpr auto kDigitPairs = [] {
  std::array<char16_t, 200> pairs{};
  for (size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char16_t>(u'0' + i / 10);
    pairs[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
  }
  return pairs;
}();

}  // namespace

void AppendDecimal(std::u16string& out, int64_t value, int min_digits) {
  char16_t digits[20];  // 2^64 has 20 digits
  char16_t* const end = digits + 20;
  char16_t* first = end;
  // Negated as unsigned, so that the lowest int64_t has a magnitude too.
  uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  while (rest >= 100) {
    const size_t pair = static_cast<size_t>(rest % 100) * 2;
    rest /= 100;
    *--first = kDigitPairs[pair + 1];
    *--first = kDigitPairs[pair];
  }
  if (rest >= 10) {
    *--first = kDigitPairs[static_cast<size_t>(rest) * 2 + 1];
    *--first = kDigitPairs[static_cast<size_t>(rest) * 2];
  } else {
    *--first = static_cast<char16_t>(u'0' + rest);
  }
  const auto count = static_cast<size_t>(end - first);
  // One append for the digits: a line grows by few calls.
  if (value < 0) out += u'-';
  if (min_digits > 0 && count < static_cast<size_t>(min_digits)) {
    out.append(static_cast<size_t>(min_digits) - count, u'0');
  }
  out.append(first, count);
}
