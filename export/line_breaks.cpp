#include "export/line_breaks.h"

#include <utility>

namespace {

bool IsCrLf(const std::u16string& text, size_t i) {
  return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

// The first CR or LF at or after `from`. A plain loop: find_first_of tries
// each character against the set, which costs several times more on the
// texts of every recoded value.
size_t FindBreak(const std::u16string& text, size_t from) {
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') return i;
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
