#include "export/line_breaks.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

bool IsCrLf(const std::u16string& text, size_t i) {
  return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// True when one of the four 16-bit units in `word` is `unit`: the lane where
// word ^ unit is zero borrows into its top bit (the usual has-zero test).
bool HasUnit(uint64_t word, uint64_t unit) {
  constexpr uint64_t kOnes = 0x0001000100010001u;
  constexpr uint64_t kTops = 0x8000800080008000u;
  const uint64_t lanes = word ^ (unit * kOnes);
  return ((lanes - kOnes) & ~lanes & kTops) != 0;
}

// The first CR or LF at or after `from`. Most texts hold none, so they are
// looked through four units at a time; find_first_of, which tries each unit
// against the set, costs several times more on every recoded value.
size_t FindBreak(const std::u16string& text, size_t from) {
  const char16_t* data = text.data();
  const size_t size = text.size();
  size_t i = from;
  for (; i + 4 <= size; i += 4) {
    uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    if (HasUnit(word, u'\r') || HasUnit(word, u'\n')) break;
  }
  for (; i < size; ++i) {
    if (IsBreak(data[i])) return i;
  }
  return std::u16string::npos;
}

}  // namespace

void NormaliseLineBreaksInPlace(std::u16string& text) {
  // The first break that is not already a CR LF pair.
  size_t first = FindBreak(text, 0);
  while (first != std::u16string::npos && IsCrLf(text, first)) first = FindBreak(text, first + 2);
  if (first == std::u16string::npos) return;

  std::u16string out;
  out.reserve(text.size() + text.size() / 8 + 2);
  out.append(text, 0, first);
  for (size_t i = first; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      out += u"\r\n";
      if (IsCrLf(text, i)) ++i;
    } else {
      out += c;
    }
  }
  text = std::move(out);
}

std::u16string NormaliseLineBreaks(std::u16string_view text) {
  std::u16string out(text);
  NormaliseLineBreaksInPlace(out);
  return out;
}
