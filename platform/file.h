#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// On POSIX a path's text becomes the file name's bytes by ToUtf8KeepingBytes,
// so a name that came from the system as bytes outside UTF-8 is met again.

/// The absolute form of a path: a relative path is taken against the current
/// directory, and "." and ".." parts are resolved (on Windows by
/// GetFullPathNameW, which also turns "/" into "\"). An empty path stays empty.
std::u16string FullPath(const std::u16string& path);

/// Owns one file open for writing, from opening to Close() or destruction.
/// Windows opens such a file with no sharing; POSIX has no share modes, so the
/// file is held exclusively only in the sense that this program alone writes it.
class OutputFile {
 public:
  /// Creates the file or empties an existing one. Throws Failure
  /// "Cannot create file "<full path>". <system error text>".
  static OutputFile Create(const std::u16string& path);

  /// Opens the file (created when missing) without emptying it: the writes go
  /// from offset 0 and closing cuts it to the written length, which leaves the
  /// same bytes as Create at a fraction of the cost (emptying a file to length
  /// 0 starts the file system's writeback on every cycle). Throws as Create.
  static OutputFile Rewrite(const std::u16string& path);

  /// The process's standard output as a file to write, when the starting
  /// program gave it one (one closed at start counts as none, see
  /// SettleStandardStreams); closing leaves standard output open. Without
  /// one, throws as Create(u"") does.
  static OutputFile StandardOutput();

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Closes a file still open (cut as Close does); never throws.
  ~OutputFile();

  /// Writes all bytes; throws Failure "Stream write error" when fewer are written.
  void Write(std::string_view bytes);

  /// Closes the file; throws Failure "Stream write error" when the written
  /// length cannot be set or the close fails.
  void Close();

 private:
  OutputFile(int descriptor, bool cut_on_close) : fd_(descriptor), cut_on_close_(cut_on_close) {}
  static OutputFile Open(const std::u16string& path, bool truncate);
  bool Release() noexcept;

  int fd_ = -1;
  bool cut_on_close_ = false;
  uint64_t written_ = 0;
};

/// The whole content of a regular file: a read that returns fewer bytes than
/// asked is taken as its end. Throws Failure "Cannot open file "<full path>".
/// <system error text>", or "Stream read error" when reading fails.
std::string ReadWholeFile(const std::u16string& path);
