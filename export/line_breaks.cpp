#include "export/line_breaks.h"

std::u16string NormaliseLineBreaks(std::u16string_view text) {
  std::u16string out;
  if (text.find_first_of(u"\r\n") == std::u16string_view::npos) {
    out.assign(text);
    return out;
  }
  out.reserve(text.size() + text.size() / 8 + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r') {
      out += u"\r\n";
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u'\n') {
      out += u"\r\n";
    } else {
      out += c;
    }
  }
  return out;
}
