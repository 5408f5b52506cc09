#pragma once

#include <span>
#include <string>
#include <string_view>

class HeldScratchFile;

/// The scratch file of the Cyrillic recovery, named once for an export. Each
/// cycle is atomic against every other run of the program: the file is opened
/// (created when missing, never emptied first), held exclusively (file.h),
/// written from offset 0, cut to the value's length when it was longer, read
/// back through the same handle and closed. Afterwards the file holds exactly
/// the last value's bytes.
///
/// CycleAll puts the values of a batch of rows through the file in one such
/// hold and one write and one read-back for all of them, the last value
/// first: a run sharing the scratch file then waits for a batch's few system
/// calls, not for two of them a value.
class ScratchFile {
 public:
  explicit ScratchFile(std::u16string path);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  /// Replaces the file's content with `bytes` and puts what reading it back
  /// gives into `stored`. Throws Failure "Cannot create file "<full path>".
  /// <system error text>" (also when another run or program still holds it
  /// after the wait), "Stream write error" when fewer bytes are written, or
  /// "Stream read error", also when it reads back fewer bytes than were
  /// written (a device that keeps nothing); or the request's text when the
  /// process is asked to end while it waits.
  void Cycle(std::string_view bytes, std::string& stored);

  /// Puts every one of `values` through the file in one hold, as Cycle puts
  /// one: they are written one after another from offset 0, the last one
  /// first, read back, and the file is cut to the last one's length, which it
  /// then holds, as after Cycle of each in turn. `stored[i]` gets what reading
  /// value i back gave; `stored` has room for as many. Throws as Cycle.
  void CycleAll(std::span<const std::string> values, std::span<std::string> stored);

 private:
  std::u16string path_;
  std::string name_;       // the path's bytes, by which POSIX opens it; converted once
  std::string batch_;      // CycleAll's values as written: the last, then the others
  std::string read_back_;  // what reading them back gave
};
