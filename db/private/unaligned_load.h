#pragma once

#include <cstddef>
#include <cstring>

/// The value of type T whose bytes start at `at`, which need not be aligned
/// for T: a value in the fetch buffer or in a stored row.
template <class T>
T Load(const std::byte* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
