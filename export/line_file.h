#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

/// A new label file of lines, each followed by CR LF, gathered into large
/// writes: in the ANSI code page (the first copy), or as UTF-16LE after a
/// byte-order mark (the saved file). The file is held from its creation to its
/// end, so that a run writing the same file at the same time never mixes its
/// lines into it. A forced end of the process empties the first copy, and the
/// saved file until it is closed whole.
class LineFile {
 public:
  /// The first copy at `path`, created as OutputFile::Create does. Without a
  /// path it goes to standard output, all of it at the close: what was
  /// written there cannot be emptied again, so a failed export leaves nothing
  /// there.
  static LineFile FirstCopy(const std::u16string& path);
  /// The saved file at `path`, created as OutputFile::Create does with its
  /// earlier bytes (this run's first copy) overwritten, its byte-order mark
  /// written.
  static LineFile SavedFile(const std::u16string& path);

  /// Appends a line of the first copy, given as its bytes in the ANSI code
  /// page, and CR LF. Throws Failure "Stream write error" when a write falls
  /// short. Inline: it runs for every line.
  void WriteEncodedLine(std::string_view bytes) {
    buffer_ += bytes;
    buffer_ += "\r\n";
    if (buffer_.size() >= kWriteChunk && !whole_at_close_) Flush();
  }

  /// Appends text of the saved file as it stands, its line ends included,
  /// where a little-endian machine writes it straight from memory. Throws
  /// Failure "Stream write error".
  void WriteText(std::u16string_view text);

  /// Writes what is gathered and closes the file; throws Failure "Stream
  /// write error".
  void Close();

  /// After a failure the label file at `path` is left empty: through this
  /// handle while it is open, else as it stands, unless another run has taken
  /// it since. Standard output, the first copy of an empty path, is only let
  /// go.
  void Discard(const std::u16string& path) noexcept;

 private:
  // Small enough to come from the heap, where the saved file reuses the first
  // copy's memory: a buffer of 1 MiB is mapped fresh for each file, and its
  // page faults cost milliseconds on an order of a thousand rows.
  static constexpr size_t kWriteChunk = 1 << 16;

  LineFile(OutputFile file, std::string_view mark, bool whole_at_close);
  void Flush();

  OutputFile file_;
  std::string buffer_;
  bool whole_at_close_;
};
