#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

/// Each byte as one UTF-16 code unit (U+0000 to U+00FF): the characters the
/// text rules look at are all in that range.
inline std::u16string BytesAsUnits(const uint8_t* data, size_t size) {
  return std::u16string(data, data + size);
}

/// The bytes as UTF-16LE code units; an odd last byte is dropped.
inline std::u16string BytesAsUtf16Le(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  }
  return text;
}

/// Stops the run on a broken property; libFuzzer keeps the input.
[[noreturn]] inline void PropertyFails(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

#define FUZZ_CHECK(condition)                    \
  do {                                           \
    if (!(condition)) PropertyFails(#condition); \
  } while (0)
