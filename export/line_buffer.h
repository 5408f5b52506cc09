#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The line buffer that stands in for the hidden memo Memo1: the ordered lines
/// of the label data file, kept in their text form, every line followed by
/// CR LF, in UTF-16 chunks of about 1 MiB. A line costs no allocation of its
/// own, and the saved file is written straight from the chunks.
class LineBuffer {
 public:
  void Clear() { chunks_.clear(); }

  /// Appends `line` and CR LF. Inline: it runs for every line.
  void AppendLine(std::u16string_view line) {
    const size_t needed = line.size() + 2;
    if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < needed) {
      AddChunk(needed);
    }
    std::u16string& chunk = chunks_.back();
    chunk.append(line);
    chunk.append(u"\r\n");
  }

  /// The text form, in order: the chunks joined are every line with its CR LF.
  std::span<const std::u16string> Chunks() const { return chunks_; }

 private:
  static constexpr size_t kChunkUnits = size_t{1} << 19;

  // A line longer than a chunk gets one of its own size.
  void AddChunk(size_t needed) {
    chunks_.emplace_back().reserve(needed > kChunkUnits ? needed : kChunkUnits);
  }

  std::vector<std::u16string> chunks_;
};
