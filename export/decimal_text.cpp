#include "export/decimal_text.h"

#include <array>
#include <bit>

#include "db/number_text.h"
#include "export/append_in_room.h"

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

// Without a branch: with log10(2) taken as 1233 / 4096, the bit width gives
// the digits of 2^width less one; the value has that many or one more, which
// the table settles. 0 counts as one digit.
int DigitCount(uint64_t value) {
  const auto guess = static_cast<size_t>((std::bit_width(value | 1) * 1233) >> 12);
  return static_cast<int>(guess) + (value >= kPowersOfTen[guess] ? 1 : 0);
}

}  // namespace

char16_t* WriteDecimal(char16_t* at, int64_t value, int min_digits) {
  // Most numbers of a label line are below 100 (days, months, the parts of a
  // time of day): their digits come straight from the pair.
  if (value >= 0 && value < 100 && min_digits <= 2) {
    const size_t pair = static_cast<size_t>(value) * 2;
    if (value >= 10 || min_digits == 2) *at++ = kDigitPairs[pair];
    *at++ = kDigitPairs[pair + 1];
    return at;
  }
  // Negated as unsigned, so that the lowest int64_t has a magnitude too.
  uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (value < 0) *at++ = u'-';
  // The digits are written from the last one back, into their final place.
  char16_t* const end = at + std::max(DigitCount(rest), min_digits);
  char16_t* first = end;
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
  while (first > at) *--first = u'0';
  return end;
}

void AppendDecimal(std::u16string& out, int64_t value, int min_digits) {
  AppendInRoom(out, MostDecimalUnits(min_digits),
               [&](char16_t* at) { return WriteDecimal(at, value, min_digits); });
}
