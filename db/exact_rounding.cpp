#include "db/exact_rounding.h"

#include <cmath>

namespace {

// An unsigned 128-bit integer in two words: the 32-bit compilers have no
// wider type, and the product of a 53-bit significand and a multiplier of up
// to 14 bits needs 67 bits.
struct Wide {
  uint64_t high = 0;
  uint64_t low = 0;
};

Wide Multiply(uint64_t a, uint32_t b) {
  const uint64_t low_part = (a & 0xFFFF'FFFF) * b;  // below 2^46
  const uint64_t high_part = (a >> 32) * b;         // below 2^35
  Wide product;
  product.low = low_part + (high_part << 32);
  product.high = (high_part >> 32) + (product.low < low_part ? 1 : 0);
  return product;
}

Wide ShiftRight(Wide x, int bits) {
  if (bits >= 128) return {};
  if (bits >= 64) return {0, x.high >> (bits - 64)};
  if (bits == 0) return x;
  return {x.high >> bits, (x.low >> bits) | (x.high << (64 - bits))};
}

// Whether x holds more than `bits` significant bits.
bool WiderThan(Wide x, int bits) {
  if (bits >= 128) return false;
  return bits >= 64 ? (x.high >> (bits - 64)) != 0 : x.high != 0 || (x.low >> bits) != 0;
}

// x mod 2^bits compared with 2^(bits-1), for 1 <= bits: -1 below the half,
// 0 at it, 1 above it.
int CompareWithHalf(Wide x, int bits) {
  if (bits > 128) return -1;  // x < 2^128 <= the half
  const int half_bit = bits - 1;
  const bool half_set =
      half_bit >= 64 ? ((x.high >> (half_bit - 64)) & 1) != 0 : ((x.low >> half_bit) & 1) != 0;
  if (!half_set) return -1;
  // Set: above the half when any lower bit is set.
  bool below_set = false;
  if (half_bit >= 64) {
    below_set =
        x.low != 0 || (half_bit > 64 && (x.high & ((uint64_t{1} << (half_bit - 64)) - 1)) != 0);
  } else {
    below_set = half_bit > 0 && (x.low & ((uint64_t{1} << half_bit) - 1)) != 0;
  }
  return below_set ? 1 : 0;
}

}  // namespace

std::optional<int64_t> RoundedProduct(double value, uint32_t multiplier) {
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0) return 0;
  // |value| = significand * 2^exponent exactly, the significand below 2^53.
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto significand = static_cast<uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  const Wide product = Multiply(significand, multiplier);

  uint64_t magnitude = 0;
  if (exponent >= 0) {
    if (exponent >= 64 || WiderThan(product, 64 - exponent)) return std::nullopt;
    magnitude = product.low << exponent;
  } else {
    const int shift = -exponent;
    const Wide quotient = ShiftRight(product, shift);
    if (quotient.high != 0) return std::nullopt;
    magnitude = quotient.low;
    const int against_half = CompareWithHalf(product, shift);
    if (against_half > 0 || (against_half == 0 && (magnitude & 1) != 0)) {
      if (magnitude == UINT64_MAX) return std::nullopt;
      ++magnitude;
    }
  }
  constexpr uint64_t kLowestMagnitude = uint64_t{1} << 63;  // of INT64_MIN
  if (value < 0) {
    if (magnitude > kLowestMagnitude) return std::nullopt;
    return static_cast<int64_t>(0 - magnitude);
  }
  if (magnitude >= kLowestMagnitude) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}
