// TextToInteger on any text, against a second reading of the package number
// grammar: spaces, an optional sign, then decimal digits within the 32-bit
// range, or a prefix ("$", "x", "X", "0x", "0X") and one to eight hexadecimal
// digits taken as a two's-complement value. A refused text raises exactly
// "''<text>'' is not a valid integer value". Every int32 written in decimal
// and in each hexadecimal form reads back as itself.
#include <charconv>
#include <optional>
#include <string>

#include "db/database_error.h"
#include "db/number_text.h"
#include "fuzz/fuzz_input.h"

namespace {

std::optional<int32_t> Expected(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  const std::string rest = text.substr(i);
  for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
    const std::string p = prefix;
    if (rest.compare(0, p.size(), p) != 0) continue;
    const std::string digits = rest.substr(p.size());
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t bits = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    const uint32_t value = negative ? 0u - bits : bits;
    return static_cast<int32_t>(value);
  }
  if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const size_t first = rest.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? "0" : rest.substr(first);
  if (significant.size() > 10) return std::nullopt;
  int64_t magnitude = 0;
  std::from_chars(significant.data(), significant.data() + significant.size(), magnitude);
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void CheckReadsBack(int32_t value) {
  FUZZ_CHECK(TextToInteger(Widen(std::to_string(value))) == value);
  char hex[16];
  const auto end = std::to_chars(hex, hex + sizeof hex, static_cast<uint32_t>(value), 16).ptr;
  const std::string digits(hex, end);
  for (const char* prefix : {"$", "x", "X", "0x", "0X"}) {
    FUZZ_CHECK(TextToInteger(Widen(prefix + digits)) == value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = BytesAsUnits(data, size);
  // The grammar is ASCII; any other unit makes the text a non-number.
  bool ascii = true;
  for (char16_t c : text) ascii = ascii && c < 0x80;
  const std::optional<int32_t> expected =
      ascii ? Expected(std::string(text.begin(), text.end())) : std::nullopt;

  try {
    const int32_t value = TextToInteger(text);
    FUZZ_CHECK(expected.has_value());
    FUZZ_CHECK(value == *expected);
  } catch (const ConversionError& error) {
    FUZZ_CHECK(!expected.has_value());
    FUZZ_CHECK(error.Message() == u"''" + text + u"'' is not a valid integer value");
  }

  if (size >= 4) {
    int32_t value;
    __builtin_memcpy(&value, data, sizeof value);
    CheckReadsBack(value);
  }
  return 0;
}
