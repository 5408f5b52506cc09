#include "text/code_page.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "text/code_page_tables.h"
#include "text/failure.h"
#include "text/utf.h"

namespace {

// Text is converted in blocks of this many units: a block of ASCII alone is
// copied as it stands, any other block unit by unit through the tables. On
// the lines of a label file 16 ran faster than 8 or 32.
constexpr size_t kBlock = 16;

// Whether a block is ASCII alone: one test of its bits, read as words, where
// each byte or each 16-bit group is one unit whatever the byte order.
bool IsAsciiBlock(const unsigned char* bytes) {
  uint64_t words[2];
  std::memcpy(words, bytes, sizeof words);
  return ((words[0] | words[1]) & 0x8080'8080'8080'8080) == 0;
}

bool IsAsciiBlock(const char16_t* units) {
  uint64_t words[4];
  std::memcpy(words, units, sizeof words);
  return ((words[0] | words[1] | words[2] | words[3]) & 0xFF80'FF80'FF80'FF80) == 0;
}

// Converts `count` units from `source` to `dest`: the blocks of ASCII as they
// stand when the page keeps ASCII as it is, every other unit through
// convert(from, to), which tells whether it was held; so tells the result of
// all the units.
template <class From, class To, class Convert>
bool ConvertInBlocks(const From* source, To* dest, size_t count, bool ascii_as_is,
                     Convert convert) {
  bool held = true;
  size_t i = 0;
  if (ascii_as_is) {
    for (; i + kBlock <= count; i += kBlock) {
      if (IsAsciiBlock(source + i)) {
        // Through locals, which overlap nothing, so that compilers can copy
        // the block with vector instructions.
        From in[kBlock];
        std::memcpy(in, source + i, sizeof in);
        To out[kBlock];
        for (size_t k = 0; k < kBlock; ++k) out[k] = static_cast<To>(in[k]);
        std::memcpy(dest + i, out, sizeof out);
      } else {
        for (size_t k = i; k < i + kBlock; ++k) held &= convert(source[k], dest[k]);
      }
    }
  }
  for (; i < count; ++i) held &= convert(source[i], dest[i]);
  return held;
}

}  // namespace

CodePage::CodePage(int number, const std::array<char16_t, 256>& to_unicode)
    : number_(number), to_unicode_(to_unicode), from_unicode_(65536, '?') {
  // No best-fit step: a character the page lacks is the default character.
  for (unsigned byte = 0; byte < 256; ++byte) {
    from_unicode_[to_unicode_[byte]] = static_cast<unsigned char>(byte);
  }
  ascii_as_is_ = true;
  for (unsigned byte = 0; byte < 0x80; ++byte) ascii_as_is_ &= to_unicode_[byte] == byte;
}

const CodePage& CodePage::ForNumber(int number) {
  const std::array<char16_t, 256>* table = CodePageTable(number);
  if (table == nullptr) throw Failure(u"Invalid code page");
  // Each page's tables are built on first use and live until the process
  // ends; map entries never move, so the references handed out stay valid.
  static std::mutex mutex;
  static std::map<int, CodePage> pages;
  const std::lock_guard<std::mutex> lock(mutex);
  return pages.try_emplace(number, number, *table).first->second;
}

std::u16string CodePage::Decode(std::string_view bytes) const {
  std::u16string out;
  DecodeAppend(bytes, out);
  return out;
}

void CodePage::DecodeAppend(std::string_view bytes, std::u16string& out) const {
  const size_t start = out.size();
  out.resize(start + bytes.size());
  DecodeTo(bytes, out.data() + start);
}

void CodePage::DecodeTo(std::string_view bytes, char16_t* dest) const {
  const char16_t* to_unicode = to_unicode_.data();
  // Every byte decodes.
  ConvertInBlocks(reinterpret_cast<const unsigned char*>(bytes.data()), dest, bytes.size(),
                  ascii_as_is_, [to_unicode](unsigned char byte, char16_t& unit) {
                    unit = to_unicode[byte];
                    return true;
                  });
}

std::string CodePage::Encode(std::u16string_view text) const {
  std::string out;
  EncodeAppend(text, out);
  return out;
}

void CodePage::EncodeTo(std::u16string_view text, char* out) const {
  auto* dest = reinterpret_cast<unsigned char*>(out);
  const unsigned char* from_unicode = from_unicode_.data();
  ConvertInBlocks(text.data(), dest, text.size(), ascii_as_is_,
                  [from_unicode](char16_t unit, unsigned char& byte) {
                    byte = from_unicode[unit];
                    return true;
                  });
}

bool CodePage::EncodeAppend(std::u16string_view text, std::string& out) const {
  const size_t start = out.size();
  out.resize(start + text.size());
  // Local pointers: stores through char* may alias anything, so the members
  // would be read again for every unit.
  auto* dest = reinterpret_cast<unsigned char*>(out.data() + start);
  const unsigned char* from_unicode = from_unicode_.data();
  const char16_t* to_unicode = to_unicode_.data();
  return ConvertInBlocks(text.data(), dest, text.size(), ascii_as_is_,
                         [from_unicode, to_unicode](char16_t unit, unsigned char& byte) {
                           byte = from_unicode[unit];
                           return to_unicode[byte] == unit;
                         });
}

size_t CodePage::EncodeHeldPrefix(std::u16string_view text, char* out) const {
  auto* dest = reinterpret_cast<unsigned char*>(out);
  const unsigned char* from_unicode = from_unicode_.data();
  const char16_t* to_unicode = to_unicode_.data();
  size_t i = 0;
  while (i < text.size()) {
    if (ascii_as_is_ && i + kBlock <= text.size() && IsAsciiBlock(text.data() + i)) {
      char16_t in[kBlock];
      std::memcpy(in, text.data() + i, sizeof in);
      unsigned char block[kBlock];
      for (size_t k = 0; k < kBlock; ++k) block[k] = static_cast<unsigned char>(in[k]);
      std::memcpy(dest + i, block, sizeof block);
      i += kBlock;
      continue;
    }
    const unsigned char byte = from_unicode[text[i]];
    if (to_unicode[byte] != text[i]) break;
    dest[i++] = byte;
  }
  return i;
}

size_t CodePage::EncodeUtf8HeldPrefix(std::string_view utf8, size_t characters, char* out,
                                      size_t& taken) const {
  const auto* const start = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* at = start;
  const unsigned char* const end = at + utf8.size();
  auto* dest = reinterpret_cast<unsigned char*>(out);
  const unsigned char* from_unicode = from_unicode_.data();
  const char16_t* to_unicode = to_unicode_.data();
  size_t count = 0;
  while (at < end && count < characters) {
    if (ascii_as_is_ && end - at >= 8 && characters - count >= 8) {
      uint64_t word;
      std::memcpy(&word, at, sizeof word);
      if ((word & 0x8080'8080'8080'8080) == 0) {
        std::memcpy(dest + count, at, sizeof word);
        at += 8;
        count += 8;
        continue;
      }
    }
    if (*at < 0x80 && ascii_as_is_) {
      dest[count++] = *at++;
      continue;
    }
    const unsigned char* const before = at;
    char16_t units[2];
    int n = 1;
    if (*at < 0x80) {
      units[0] = *at++;
    } else if ((at[0] & 0xE0) == 0xC0 && at[0] >= 0xC2 && end - at >= 2 && (at[1] & 0xC0) == 0x80) {
      // Two bytes, as most letters of the European sets take: decoded here.
      units[0] = static_cast<char16_t>(((at[0] & 0x1Fu) << 6) | (at[1] & 0x3Fu));
      at += 2;
    } else {
      n = NextUtf8Character(at, end, units);
    }
    const unsigned char byte = from_unicode[units[0]];
    if (n != 1 || to_unicode[byte] != units[0]) {
      at = before;
      break;
    }
    dest[count++] = byte;
  }
  taken = static_cast<size_t>(at - start);
  return count;
}
