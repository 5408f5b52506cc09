/*
 * Finds the words of a command line and either copies them out or overwrites one in place. Both go
 * through ForEachWord, so an index means the same word for splitting and for masking.
 */
#include "platform/command_line.h"

namespace {

// Calls on_word with the positions, in the line, of the characters of each
// non-empty word in turn.
template <class Char, class OnWord>
void ForEachWord(std::basic_string_view<Char> line, OnWord on_word) {
  std::vector<size_t> positions;
  bool in_quotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // A zero unit, or a negative char, fails the c >= 1 test below and so belongs to a word.
    const Char c = line[i];
    if (c == Char('"')) {
      // The line a"b c"d is one word at positions 0, 2, 3, 4 and 6; an unclosed quote runs to the
      // end.
      in_quotes = !in_quotes;
    } else if (!in_quotes && c >= 1 && c <= 32) {
      if (!positions.empty()) on_word(positions);
      positions.clear();
    } else {
      positions.push_back(i);
    }
  }
  if (!positions.empty()) on_word(positions);
}

template <class Char>
void MaskWord(std::span<Char> line, size_t index, Char mask) {
  size_t word = 0;
  ForEachWord(std::basic_string_view<Char>(line.data(), line.size()),
              [&](const std::vector<size_t>& positions) {
                if (word++ != index) return;
                // Writing during the scan leaves later words alone: ForEachWord has already read
                // past these positions.
                for (size_t at : positions) line[at] = mask;
              });
}

}  // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view command_line) {
  std::vector<std::u16string> words;
  ForEachWord(command_line, [&](const std::vector<size_t>& positions) {
    std::u16string& word = words.emplace_back();
    word.reserve(positions.size());
    for (size_t at : positions) word += command_line[at];
  });
  return words;
}

void MaskCommandLineWord(std::span<char16_t> command_line, size_t index, char16_t mask) {
  MaskWord(command_line, index, mask);
}

void MaskCommandLineWord(std::span<char> command_line, size_t index, char mask) {
  MaskWord(command_line, index, mask);
}
