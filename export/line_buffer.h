#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.h"

/// The line buffer: the ordered lines of the label data file, each followed by CR LF, kept
/// compactly in chunks of about 1 MiB: a line that a code page holds whole as its bytes in that
/// page, one byte a unit, any other line as its UTF-16 units. A line costs no allocation of its
/// own.
class LineBuffer {
 public:
  void Clear() {
    byte_chunks_.clear();
    unit_chunks_.clear();
    runs_.clear();
  }

  /// Appends a line and CR LF, given as its bytes in `code_page`, which holds
  /// every unit of the line (CodePage::EncodeAppend said so). `code_page` must
  /// outlive the line. Inline: it runs for every line.
  void AppendLine(std::string_view bytes, const CodePage& code_page) {
    // CR and LF are the same bytes in every code page.
    std::string& chunk = ChunkWithRoom(byte_chunks_, bytes.size() + 2);
    const size_t begin = chunk.size();
    chunk.append(bytes);
    chunk.append("\r\n");
    AddToRun(&code_page, byte_chunks_.size() - 1, begin, chunk.size());
  }

  /// Appends a line and CR LF, kept as its UTF-16 units.
  void AppendLine(std::u16string_view line) {
    std::u16string& chunk = ChunkWithRoom(unit_chunks_, line.size() + 2);
    const size_t begin = chunk.size();
    chunk.append(line);
    chunk.append(u"\r\n");
    AddToRun(nullptr, unit_chunks_.size() - 1, begin, chunk.size());
  }

  /// Calls `take(std::u16string_view)` with the text form, piece by piece in
  /// order: joined, the pieces are every line with its CR LF. The lines kept
  /// as bytes are decoded a piece of at most 64 KiB at a time, into one
  /// buffer that each piece reuses.
  template <class Take>
  void ForEachText(Take take) const {
    std::u16string decoded;
    for (const Run& run : runs_) {
      if (run.code_page == nullptr) {
        take(std::u16string_view(unit_chunks_[run.chunk]).substr(run.begin, run.end - run.begin));
        continue;
      }
      decoded.resize(kDecodedUnits);
      const std::string_view bytes =
          std::string_view(byte_chunks_[run.chunk]).substr(run.begin, run.end - run.begin);
      for (size_t at = 0; at < bytes.size(); at += kDecodedUnits) {
        const std::string_view piece = bytes.substr(at, kDecodedUnits);
        run.code_page->DecodeTo(piece, decoded.data());
        take(std::u16string_view(decoded.data(), piece.size()));
      }
    }
  }

 private:
  static constexpr size_t kChunkBytes = size_t{1} << 20;
  static constexpr size_t kDecodedUnits = size_t{1} << 15;

  // Consecutive lines kept in the same form in the same chunk: [begin, end)
  // of a byte chunk, in bytes of `code_page`, or of a unit chunk, when
  // `code_page` is null.
  struct Run {
    const CodePage* code_page;
    size_t chunk;
    size_t begin;
    size_t end;
  };

  // The last chunk when it has room for `units` more, else a new one; a line
  // longer than a chunk gets one of its own size.
  template <class Chunk>
  static Chunk& ChunkWithRoom(std::vector<Chunk>& chunks, size_t units) {
    if (chunks.empty() || chunks.back().capacity() - chunks.back().size() < units) {
      const size_t chunk_units = kChunkBytes / sizeof(typename Chunk::value_type);
      chunks.emplace_back().reserve(units > chunk_units ? units : chunk_units);
    }
    return chunks.back();
  }

  void AddToRun(const CodePage* code_page, size_t chunk, size_t begin, size_t end) {
    if (!runs_.empty() && runs_.back().code_page == code_page && runs_.back().chunk == chunk &&
        runs_.back().end == begin) {
      runs_.back().end = end;
    } else {
      runs_.push_back({code_page, chunk, begin, end});
    }
  }

  std::vector<std::string> byte_chunks_;
  std::vector<std::u16string> unit_chunks_;
  std::vector<Run> runs_;  // in the order of the lines
};
