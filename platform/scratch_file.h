#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class HeldScratchFile;

/// The scratch file of the Cyrillic recovery, named once for an export. Each
/// Cycle is atomic against every other run of the program: the file is opened
/// (created when missing, never emptied first), held exclusively (file.h),
/// written from offset 0, cut to the value's length when it was longer, read
/// back through the same handle and closed. Afterwards the file holds exactly
/// the last cycle's bytes.
///
/// Between KeepHeld and LetGo the cycles share one handle, opened at the first
/// of them and closed at LetGo: the values of a batch of rows take the file
/// once, so that a run sharing the scratch file waits for a batch, not for
/// each value.
/// Since nobody else sees the file meanwhile, it is cut to the last value's
/// length once, at LetGo, where a cycle alone cuts it at its end.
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

  /// The cycles from here to LetGo keep the file held between them.
  void KeepHeld() { keep_held_ = true; }
  /// Cuts the file kept held to the last cycle's value, if it was longer,
  /// and closes it, which lets it go. Throws Failure "Stream write error"
  /// when the cut fails; the file is let go all the same.
  void LetGo();
  /// Lets the file go without the cut: after a failure, which ends the job.
  void Abandon() noexcept;

 private:
  std::u16string path_;
  std::string name_;  // the path's bytes, by which POSIX opens it; converted once
  bool keep_held_ = false;
  std::unique_ptr<HeldScratchFile> held_;  // between KeepHeld and LetGo
  std::optional<size_t> cut_pending_;      // the length the file is cut to at LetGo
};
