#include "platform/command_line.h"

std::vector<std::u16string> SplitCommandLine(std::u16string_view command_line) {
  std::vector<std::u16string> words;
  std::u16string word;
  bool in_quotes = false;
  for (char16_t c : command_line) {
    if (c == u'"') {
      in_quotes = !in_quotes;
    } else if (!in_quotes && c >= 1 && c <= 32) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}
