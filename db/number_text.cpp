#include "db/number_text.h"

#include <charconv>
#include <cstdlib>

namespace {

std::u16string Widen(const char* begin, const char* end) { return std::u16string(begin, end); }

}  // namespace

std::u16string IntegerText(int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Widen(buffer, result.ptr);
}

std::u16string ScaledIntegerText(int64_t value, int scale) {
  if (scale >= 0) return IntegerText(value);
  // Digits of the magnitude, computed unsigned so that INT64_MIN has one.
  const bool negative = value < 0;
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  std::string digits(buffer, result.ptr);
  const size_t decimals = static_cast<size_t>(-scale);
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string fraction = digits.substr(digits.size() - decimals);
  digits.resize(digits.size() - decimals);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = negative ? "-" + digits : digits;
  if (!fraction.empty()) text += "." + fraction;
  return Widen(text.data(), text.data() + text.size());
}

std::u16string FloatText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Widen(buffer, result.ptr);
}
