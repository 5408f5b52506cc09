#pragma once

#include <string>
#include <string_view>

/// The scratch file of the Cyrillic recovery, named once for an export. Each
/// Cycle is atomic against every other run of the program: the file is opened
/// (created when missing, never emptied first), held exclusively (file.h),
/// written from offset 0, cut to the value's length when it was longer, read
/// back through the same handle and closed. Afterwards the file holds exactly
/// the last cycle's bytes.
class ScratchFile {
 public:
  explicit ScratchFile(std::u16string path);

  /// Replaces the file's content with `bytes` and puts what reading it back
  /// gives into `stored`. Throws Failure "Cannot create file "<full path>".
  /// <system error text>" (also when another run or program still holds it
  /// after the wait), "Stream write error" when fewer bytes are written, or
  /// "Stream read error", also when it reads back fewer bytes than were
  /// written (a device that keeps nothing) or, on Windows, where no other
  /// handle can have the file meanwhile, other bytes; or the request's text
  /// when the process is asked to end while it waits.
  void Cycle(std::string_view bytes, std::string& stored) const;

 private:
  std::u16string path_;
  std::string name_;  // POSIX: the name's bytes, converted once; Windows opens by path_
};
