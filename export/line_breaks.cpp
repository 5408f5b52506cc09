#include "export/line_breaks.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

bool IsCrLf(const std::u16string& text, size_t i) {
  return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// True when one of the four 16-bit units in `word` is below 0x0E, as CR
// (0x0D) and LF (0x0A) are: the lane that the subtraction takes below zero
// borrows into its top bit, where the unit's own top bit is clear (the usual
// has-less test). Control characters below 0x0E are rare in texts, so a hit
// is nearly always a break.
bool HasUnitBelowShiftOut(uint64_t word) {
  constexpr uint64_t kShiftOuts = 0x000E000E000E000Eu;
  constexpr uint64_t kTops = 0x8000800080008000u;
  return ((word - kShiftOuts) & ~word & kTops) != 0;
}

// The first CR or LF at or after `from`. Most texts hold none, so they are
// looked through eight units at a time, and a block with a unit below 0x0E
// unit by unit; find_first_of, which tries each unit against the set, costs
// several times more on every recoded value.
size_t FindBreak(const std::u16string& text, size_t from) {
  const char16_t* data = text.data();
  const size_t size = text.size();
  size_t i = from;
  for (; i + 8 <= size; i += 8) {
    uint64_t words[2];
    std::memcpy(words, data + i, sizeof words);
    if (HasUnitBelowShiftOut(words[0]) || HasUnitBelowShiftOut(words[1])) {
      for (size_t k = i; k < i + 8; ++k) {
        if (IsBreak(data[k])) return k;
      }
    }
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
