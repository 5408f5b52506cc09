/*
 * Turns a message into drawable lines and into clipboard text, without knowing the toolkit: the
 * caller passes in the function that measures a string. Both results first go through PlainLines,
 * so that only LF marks a break. WrapMessageLines then fills each paragraph word by word, and
 * splits a word only when it does not fit on a line of its own.
 */
#include "ui/message_box_text.h"

#include <algorithm>
#include <utility>

namespace {

// A stray continuation byte counts as 1, so the caller's loop moves on even in malformed text.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// A line break in the program's texts is CR LF; a box's lines break at LF.
std::string PlainLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> WrapMessageLines(std::string_view utf8_text, int max_width,
                                          const std::function<int(std::string_view)>& width) {
  std::vector<std::string> lines;
  // The paragraph views below point into this copy, so it must outlive them.
  const std::string text = PlainLines(utf8_text);
  size_t paragraph_start = 0;
  while (true) {
    const size_t paragraph_end = std::min(text.find('\n', paragraph_start), text.size());
    const std::string_view paragraph(text.data() + paragraph_start,
                                     paragraph_end - paragraph_start);
    std::string line;
    bool at_paragraph_start = true;
    size_t pos = 0;
    while (pos < paragraph.size()) {
      const size_t word_start = paragraph.find_first_not_of(' ', pos);
      if (word_start == std::string_view::npos) break;  // trailing spaces are not drawn
      const size_t word_end = std::min(paragraph.find(' ', word_start), paragraph.size());
      // Leading spaces of a paragraph are kept (indentation); a wrapped line
      // starts at its word.
      const std::string_view gap = line.empty() && !at_paragraph_start
                                       ? std::string_view()
                                       : paragraph.substr(pos, word_start - pos);
      const std::string_view word = paragraph.substr(word_start, word_end - word_start);
      std::string joined = line;
      joined.append(gap);
      joined.append(word);
      if (width(joined) <= max_width) {
        line = std::move(joined);
      } else if (!line.empty()) {
        // The line is full: store it and try the same word again on an empty one. With a limit of
        // 5 and a width of 1 per character, "ab cd ef" gives "ab cd" and then "ef".
        lines.push_back(std::move(line));
        line.clear();
        at_paragraph_start = false;
        pos = word_start;
        continue;
      } else {
        // One word wider than a line: break it between characters.
        std::string piece(gap);
        for (size_t i = 0; i < word.size();) {
          // Clipped to the bytes left, in case the word ends inside a sequence.
          const size_t n =
              std::min(Utf8SequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
          const std::string_view character = word.substr(i, n);
          std::string longer = piece;
          longer.append(character);
          // An empty piece takes its character even if that alone is too wide, so no empty line is
          // stored for it.
          if (!piece.empty() && width(longer) > max_width) {
            lines.push_back(std::move(piece));
            piece.assign(character);
          } else {
            piece = std::move(longer);
          }
          i += n;
        }
        // The rest stays open for the next word: "abcdefg" at a limit of 3 stores "abc" and "def"
        // and goes on with "g".
        line = std::move(piece);
      }
      at_paragraph_start = false;
      pos = word_end;
    }
    // Runs for blank paragraphs too, so "a\n" gives "a" and "", and an empty text gives one empty
    // line.
    lines.push_back(std::move(line));
    if (paragraph_end >= text.size()) break;
    paragraph_start = paragraph_end + 1;
  }
  return lines;
}

std::string MessageBoxClipboardText(std::string_view caption, std::string_view text) {
  const std::string rule = "---------------------------\n";
  std::string out = rule;
  out.append(caption);
  out += '\n';
  out += rule;
  out += PlainLines(text);
  out += '\n';
  out += rule;
  out += "OK\n";
  out += rule;
  return out;
}
