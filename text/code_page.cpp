#include "text/code_page.h"

#include <map>
#include <mutex>

#include "text/code_page_tables.h"
#include "text/failure.h"

CodePage::CodePage(int number, const std::array<char16_t, 256>& to_unicode)
    : number_(number), to_unicode_(to_unicode), from_unicode_(65536, '?') {
  // No best-fit step: a character the page lacks is the default character.
  for (unsigned byte = 0; byte < 256; ++byte) {
    from_unicode_[to_unicode_[byte]] = static_cast<unsigned char>(byte);
  }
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
  char16_t* dest = out.data() + start;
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
  // A local pointer: stores through char* may alias anything, so the
  // vector's own would be read again for every unit.
  const unsigned char* table = from_unicode_.data();
  for (char16_t unit : text) *dest++ = static_cast<char>(table[unit]);
}
