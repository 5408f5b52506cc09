#include "platform/file.h"

#include <utility>

#include "platform/forced_end_file.h"
#include "text/failure.h"

// The parts of OutputFile that are the same on every system; opening,
// writing and releasing are each system's own.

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

void OutputFile::Close() {
  const bool was_open = IsOpen();
  // What is left of the earlier bytes goes while the file is still held.
  const bool cut = !was_open || earlier_ != EarlierBytes::kOverwritten || CutToWritten();
  if (!Release() || !cut) throw Failure(u"Stream write error");
  if (was_open && forced_end_ == OnForcedEnd::kEmptyUntilClosed) SetForcedEndFile(u"");
}
