#include "export/line_breaks.h"

#include <utility>

namespace {

bool IsCrLf(const std::u16string& text, size_t i) {
  return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

}  // namespace

void NormaliseLineBreaksInPlace(std::u16string& text) {
  // The first break that is not already a CR LF pair.
  size_t first = text.find_first_of(u"\r\n");
  while (first != std::u16string::npos && IsCrLf(text, first)) {
    first = text.find_first_of(u"\r\n", first + 2);
  }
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
