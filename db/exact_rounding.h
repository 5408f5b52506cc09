#pragma once

#include <cstdint>
#include <optional>

/// `value` times `multiplier` (1 to 2^14), rounded once from the exact
/// product to the nearest integer, halves to the even one; nullopt when that
/// integer is past the 64 signed bits, or for NaN and the infinities. Only
/// integer operations follow the double's decomposition, so that every
/// processor and both bitnesses give the same result.
std::optional<int64_t> RoundedProduct(double value, uint32_t multiplier);
