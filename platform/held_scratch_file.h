#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// One cycle's handle on the scratch file (scratch_file.h), each system's
/// form: the file opened for reading and writing, created when missing and
/// never emptied first, and held exclusively against every other run
/// (file.h) from construction to destruction, whose close lets it go. A call
/// that a signal interrupts is made again.
class HeldScratchFile {
 public:
  /// Opens and holds the file at `path`, whose bytes on POSIX are `name`.
  /// Throws Failure "Cannot create file "<full path>". <system error text>"
  /// (with the in-use text when another run or program still holds it after
  /// the wait), or the request's text when the process is asked to end while
  /// it waits.
  HeldScratchFile(const std::u16string& path, const std::string& name);
  ~HeldScratchFile();
  HeldScratchFile(const HeldScratchFile&) = delete;
  HeldScratchFile& operator=(const HeldScratchFile&) = delete;

  /// What one WriteAt or ReadAt may ask for at the most, which every system
  /// takes whole: Windows counts in 32 bits, Linux stops short of 2 GiB.
  static constexpr size_t kLargestTransfer = size_t{1} << 30;

  /// Writes `bytes` (at most kLargestTransfer) at `offset`: how many the
  /// system wrote, nothing on failure.
  std::optional<size_t> WriteAt(std::string_view bytes, size_t offset) const;

  /// Reads at most `size` bytes (at most kLargestTransfer) at `offset` into
  /// `data`: how many the system read, 0 at the end of the file, nothing on
  /// failure.
  std::optional<size_t> ReadAt(char* data, size_t size, size_t offset) const;

  /// Cuts the file to `length` bytes; false on failure.
  bool CutTo(size_t length) const;

 private:
  int fd_;  // a Windows handle as its 32-bit value on Windows (file_handle_win32.h)
};
