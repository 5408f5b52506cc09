#include "platform/file.h"

#include <utility>

#include "platform/file_calls.h"
#include "platform/file_hold.h"
#include "platform/forced_end_file.h"
#include "text/failure.h"

// OutputFile's rules, the same on every system: the order of the open, the
// hold and the emptying, what is cut when, and the texts. The calls they make
// are each system's (file_calls.h).

OutputFile OutputFile::Create(const std::u16string& path, OnForcedEnd forced_end,
                              EarlierBytes earlier) {
  // The file is emptied only once it is held, so that a run writing it
  // meanwhile keeps its bytes whole.
  const bool emptied = earlier == EarlierBytes::kEmptied;
  OutputFile file(OpenToHold(path, SystemFileName(path), FileAccess::kWrite, emptied), false,
                  forced_end, earlier);
  // Known to the forced end from here on, which empties it only when it can
  // hold it through this handle, that is once this run holds the file.
  file.TellForcedEndTheHandle();
  HoldOpenedFile(file.fd_, path);
  file.RememberAsHeld();
  if (emptied) EmptyOpenedFile(file.fd_, path);
  file.TellForcedEndThePath(path);
  return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      is_standard_output_(other.is_standard_output_),
      forced_end_(other.forced_end_),
      earlier_(other.earlier_),
      written_(other.written_),
      held_(std::exchange(other.held_, false)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    is_standard_output_ = other.is_standard_output_;
    forced_end_ = other.forced_end_;
    earlier_ = other.earlier_;
    written_ = other.written_;
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

OutputFile::~OutputFile() { Release(); }

void OutputFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::optional<size_t> count = WriteSome(fd_, bytes);
    if (!count || *count == 0) throw Failure(u"Stream write error");
    bytes.remove_prefix(*count);
    written_ += *count;
  }
}

void OutputFile::RememberAsHeld() noexcept {
  RememberHeldFile(fd_);
  held_ = true;
}

void OutputFile::TellForcedEndTheHandle() noexcept {
  if (forced_end_ != OnForcedEnd::kKeep) SetForcedEndDescriptor(fd_);
}

void OutputFile::TellForcedEndThePath(const std::u16string& path) {
  if (forced_end_ != OnForcedEnd::kKeep) SetForcedEndFile(path);
}

bool OutputFile::Release() noexcept {
  if (std::exchange(held_, false)) ForgetHeldFile(fd_);
  // Forgotten before the close, so that the forced end never uses a handle
  // that is closed or that the system has given to another file since.
  if (IsOpen() && forced_end_ != OnForcedEnd::kKeep) SetForcedEndDescriptor(-1);
  return ReleaseHandle();
}

bool OutputFile::ReleaseHandle() noexcept {
  if (fd_ == -1) return true;
  const bool ok = CloseFile(fd_);
  fd_ = -1;
  return ok;
}

// A file written over a longer one is cut to what was written; as at the
// creation, a device or a pipe has no length to cut.
bool OutputFile::CutToWritten() noexcept {
  const std::optional<bool> longer = MayBeLongerThan(fd_, written_);
  if (!longer) return false;
  if (!*longer) return true;
  return CutFile(fd_, static_cast<long long>(written_)) || HasNoLength(LastFileError());
}

void OutputFile::Close() {
  const bool was_open = IsOpen();
  // What is left of the earlier bytes goes while the file is still held.
  const bool cut = !was_open || earlier_ != EarlierBytes::kOverwritten || CutToWritten();
  if (!Release() || !cut) throw Failure(u"Stream write error");
  if (was_open && forced_end_ == OnForcedEnd::kEmptyUntilClosed) SetForcedEndFile(u"");
}

void OutputFile::Discard() noexcept {
  if (fd_ != -1 && !is_standard_output_) CutFile(fd_, 0);
  Release();
}
