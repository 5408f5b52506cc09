#include "export/currency_quotient.h"

#include <cmath>

double CurrencyQuotient(int64_t ten_thousandths) {
  if (ten_thousandths == 0) return 0;
  const uint64_t magnitude = ten_thousandths < 0 ? 0 - static_cast<uint64_t>(ten_thousandths)
                                                 : static_cast<uint64_t>(ten_thousandths);
  // Long division in base 2, in integers only: the quotient's 53 significant
  // bits (whole part first, then one fraction bit at a time) and the
  // remainder, which rounds them, halves to even. No floating-point operation
  // can round on the way, so an x87 unit gives the same double as SSE2.
  constexpr uint64_t kSignificandStart = uint64_t{1} << 52;
  uint64_t units = magnitude / 10000;  // below 2^50
  uint64_t rest = magnitude % 10000;
  int shift = 0;
  while (units < kSignificandStart) {
    rest *= 2;
    units *= 2;
    if (rest >= 10000) {
      rest -= 10000;
      units += 1;
    }
    ++shift;
  }
  if (2 * rest > 10000 || (2 * rest == 10000 && (units & 1) != 0)) ++units;
  // units <= 2^53 is exact as a double, and so is its scaling by 2^-shift.
  const double quotient = std::ldexp(static_cast<double>(units), -shift);
  return ten_thousandths < 0 ? -quotient : quotient;
}
