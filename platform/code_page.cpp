/*
 * Converts between single-byte code pages and UTF-16 by table lookup, one byte to one unit in both
 * directions. ForNumber hands out one shared page per number, whose constructor inverts the byte
 * table; Decode and Encode are wrappers over the append forms.
 */
#include "platform/code_page.h"

#include "platform/code_page_tables.h"
#include "platform/failure.h"

namespace {

// Each page's tables are built on first use and live until the process ends.
template <int kNumber>
const CodePage& Page() {
  // Each template argument has its own static, initialized once even when several threads ask
  // together.
  static const CodePage page(kNumber, *CodePageTable(kNumber));
  return page;
}

}  // namespace

CodePage::CodePage(int number, const std::array<char16_t, 256>& to_unicode)
    : number_(number), to_unicode_(to_unicode), from_unicode_(65536, '?') {
  // No best-fit step: a character the page lacks is the default character.
  for (unsigned byte = 0; byte < 256; ++byte) {
    // Should two bytes map to one unit, the higher byte wins.
    from_unicode_[to_unicode_[byte]] = static_cast<unsigned char>(byte);
  }
}

const CodePage& CodePage::ForNumber(int number) {
  switch (number) {
    case 874: return Page<874>();
    case 1250: return Page<1250>();
    case 1251: return Page<1251>();
    case 1252: return Page<1252>();
    case 1253: return Page<1253>();
    case 1254: return Page<1254>();
    case 1255: return Page<1255>();
    case 1256: return Page<1256>();
    case 1257: return Page<1257>();
    case 1258: return Page<1258>();
    default: throw Failure(u"Invalid code page");
  }
}

std::u16string CodePage::Decode(std::string_view bytes) const {
  std::u16string out;
  DecodeAppend(bytes, out);
  return out;
}

void CodePage::DecodeAppend(std::string_view bytes, std::u16string& out) const {
  const size_t start = out.size();
  // Growing may move the buffer, so bytes must not view out's own storage.
  out.resize(start + bytes.size());
  char16_t* dest = out.data() + start;
  // Where char is signed, a byte from 0x80 up would be a negative index without the cast.
  for (char byte : bytes) *dest++ = to_unicode_[static_cast<unsigned char>(byte)];
}

std::string CodePage::Encode(std::u16string_view text) const {
  std::string out;
  EncodeAppend(text, out);
  return out;
}

void CodePage::EncodeAppend(std::u16string_view text, std::string& out) const {
  const size_t start = out.size();
  out.resize(start + text.size());
  char* dest = out.data() + start;
  // A surrogate pair is looked up as two units and so gives two bytes.
  for (char16_t unit : text) *dest++ = static_cast<char>(from_unicode_[unit]);
}
