// The code-page round trips, on every supported page (the first byte picks
// it). Properties:
// - decoding any bytes and encoding the text gives the bytes back;
// - encoding any text gives one byte per unit, and decoding those bytes gives
//   back every unit the page can represent (one that some byte decodes to);
//   every other unit becomes "?"; the encoding says whether every unit was
//   one the page can represent;
// - each byte decodes and each unit encodes as the tables give it alone.
#include <array>
#include <string>

#include "fuzz/fuzz_input.h"
#include "text/code_page.h"

namespace {

constexpr int kPages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// Which units some byte of the page decodes to.
std::array<bool, 65536> Representable(const CodePage& page) {
  std::array<bool, 65536> representable{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    representable[page.DecodeByte(static_cast<unsigned char>(byte))] = true;
  }
  return representable;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t index = data[0] % std::size(kPages);
  const CodePage& page = CodePage::ForNumber(kPages[index]);
  static std::array<std::array<bool, 65536>, std::size(kPages)> representable;
  static std::array<bool, std::size(kPages)> known{};
  if (!known[index]) {
    representable[index] = Representable(page);
    known[index] = true;
  }

  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::u16string decoded = page.Decode(bytes);
  FUZZ_CHECK(decoded.size() == bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    FUZZ_CHECK(decoded[i] == page.DecodeByte(static_cast<unsigned char>(bytes[i])));
  }
  FUZZ_CHECK(page.Encode(decoded) == bytes);

  const std::u16string text = BytesAsUtf16Le(data + 1, size - 1);
  std::string encoded;
  const bool held = page.EncodeAppend(text, encoded);
  FUZZ_CHECK(encoded.size() == text.size());
  const std::u16string back = page.Decode(encoded);
  bool every_unit_representable = true;
  for (size_t i = 0; i < text.size(); ++i) {
    FUZZ_CHECK(page.EncodeUnit(text[i]) == encoded[i]);
    if (representable[index][text[i]]) {
      FUZZ_CHECK(back[i] == text[i]);
    } else {
      FUZZ_CHECK(encoded[i] == '?');
      every_unit_representable = false;
    }
  }
  FUZZ_CHECK(held == every_unit_representable);
  return 0;
}
