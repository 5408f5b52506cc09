/*
 * Joins a caption and a text into one line; only the fixed separator tells an error from a plain
 * message.
 */
#include "text/error_line.h"

std::u16string MessageLine(std::u16string_view caption, std::u16string_view text) {
  std::u16string line(caption);
  line.append(u": ").append(text);
  return line;
}

std::u16string ErrorLine(std::u16string_view caption, std::u16string_view text) {
  std::u16string line(caption);
  line.append(u": error: ").append(text);
  return line;
}
