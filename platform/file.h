#pragma once

#include <string>
#include <string_view>

#include "platform/full_path.h"

// On POSIX a path's text becomes the file name's bytes by ToUtf8KeepingBytes,
// so a name that came from the system as bytes outside UTF-8 is met again.
//
// A file that the program writes is held exclusively while it is written, so
// that two runs at once never mix their bytes in it: on Windows by opening it
// with no sharing, on POSIX by an exclusive open-file-description lock
// (fcntl F_OFD_SETLK) over the whole file, which every run takes and NFS
// honours. A run that finds a file held waits for it (file_hold.h), then fails.

/// What a forced end of the process (termination.h) does to a file created for
/// writing. One file at a time is emptied: the one created last that asks it.
/// It is cut to 0 bytes only where this run can hold it (as it was created:
/// through its own handle while open, else opened anew by its path), so that
/// another run's file at that path stays whole.
enum class OnForcedEnd {
  kKeep,
  /// Emptied from its creation on, after its close too: the first copy of the
  /// label file, which is never the finished file.
  kEmpty,
  /// Emptied from its creation until Close() has written it whole: the saved
  /// label file.
  kEmptyUntilClosed,
};

/// What becomes of the bytes that a created file held before.
enum class EarlierBytes {
  /// Cut away once the file is held, before anything is written.
  kEmptied,
  /// Written over from the start, and cut away by Close() beyond the bytes
  /// written: the file is never emptied on the way. ext4 starts writing back
  /// a file that was emptied and written again as soon as it is closed, to
  /// keep a replaced file whole, and emptying such a file again (the saved
  /// label file replacing the first copy) waits for those writes, where
  /// writing over its bytes does not.
  kOverwritten,
};

/// Owns one file open for writing, held exclusively, from opening to Close(),
/// Discard() or destruction.
class OutputFile {
 public:
  /// Opens the file (created when missing), waits while another run holds it,
  /// and empties it unless its earlier bytes are to be overwritten. Throws Failure "Cannot create
  /// file "<full path>". <system error text>", with a text that says the file is in use when it is
  /// still held after the wait (or at once when this thread holds it already, which no wait could
  /// change), or the request's text when the process is asked to end meanwhile.
  static OutputFile Create(const std::u16string& path, OnForcedEnd forced_end = OnForcedEnd::kKeep,
                           EarlierBytes earlier = EarlierBytes::kEmptied);

  /// The process's standard output as a file to write, when the starting
  /// program gave it one (one closed at start counts as none, see
  /// SettleStandardStreams); closing leaves standard output open. Without
  /// one, throws as Create(u"") does.
  static OutputFile StandardOutput();

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Closes a file still open; never throws.
  ~OutputFile();

  /// Writes all bytes; throws Failure "Stream write error" when fewer are written.
  void Write(std::string_view bytes);

  /// Cuts an overwritten file to the bytes written and closes it; throws
  /// Failure "Stream write error" when either fails. A file of
  /// OnForcedEnd::kEmptyUntilClosed is then no longer emptied.
  void Close();

  bool IsOpen() const { return fd_ != -1; }

  /// Cuts the file to 0 bytes while it is still held, and closes it; what
  /// fails is ignored. Standard output is only let go. A forced end still
  /// empties the file when it asked so.
  void Discard() noexcept;

 private:
  OutputFile(int descriptor, bool is_standard_output, OnForcedEnd forced_end,
             EarlierBytes earlier = EarlierBytes::kEmptied)
      : fd_(descriptor),
        is_standard_output_(is_standard_output),
        forced_end_(forced_end),
        earlier_(earlier) {}
  bool Release() noexcept;         // forgets the hold and the forced end's handle, then closes
  bool ReleaseHandle() noexcept;   // closes, which lets the hold go
  bool CutToWritten() noexcept;    // cuts a longer file to `written_` bytes
  void RememberAsHeld() noexcept;  // once the file is held
  // What the forced end is told: the handle as soon as it is open, the path
  // once the file is held, each only when the file asks to be emptied.
  void TellForcedEndTheHandle() noexcept;
  void TellForcedEndThePath(const std::u16string& path);

  int fd_ = -1;  // a Windows handle as its 32-bit value on Windows
  bool is_standard_output_ = false;
  OnForcedEnd forced_end_ = OnForcedEnd::kKeep;
  EarlierBytes earlier_ = EarlierBytes::kEmptied;
  unsigned long long written_ = 0;  // bytes written since the creation
  bool held_ = false;               // while counted as held by this thread
};

/// Cuts an existing file to 0 bytes, unless another run holds it (it will
/// leave a whole file of its own there); never waits and never throws.
/// Returns false when the file was not emptied.
bool EmptyFileUnlessHeld(const std::u16string& path) noexcept;
