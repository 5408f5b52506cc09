#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"
#include "text/code_page.h"

/// A new label file of lines, each followed by CR LF, gathered into large
/// writes: in the ANSI code page (the first copy), or as UTF-16LE after a
/// byte-order mark (the saved file). The file is held from its creation to its
/// end, so that a run writing the same file at the same time never mixes its
/// lines into it. A forced end of the process empties the first copy, and the
/// saved file until it is closed whole. `ansi` must outlive it.
class LineFile {
 public:
  /// The first copy at `path`, created as OutputFile::Create does. Without a
  /// path it goes to standard output, all of it at the close: what was
  /// written there cannot be emptied again, so a failed export leaves nothing
  /// there.
  LineFile(const std::u16string& path, const CodePage& ansi);
  /// The saved file at `path`, created as OutputFile::Create does.
  explicit LineFile(const std::u16string& path);

  /// Throws Failure "Stream write error" when a write falls short.
  void WriteLine(std::u16string_view line);

  /// Writes what is gathered and closes the file; throws Failure "Stream
  /// write error".
  void Close();

  /// After a failure the label file at `path` is left empty: through this
  /// handle while it is open, else as it stands, unless another run has taken
  /// it since. Standard output, the first copy of an empty path, is only let
  /// go.
  void Discard(const std::u16string& path) noexcept;

 private:
  LineFile(OutputFile file, const CodePage* ansi, std::string_view mark);
  void Flush();

  OutputFile file_;
  const CodePage* ansi_;  // null for UTF-16LE
  std::string buffer_;
  bool whole_at_close_ = false;
};
