#include "platform/file.h"

#include <utility>

#include "text/failure.h"

// The parts of OutputFile that are the same on every system; opening,
// writing and releasing are each system's own.

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      is_standard_output_(other.is_standard_output_),
      empties_on_forced_end_(other.empties_on_forced_end_),
      held_(std::exchange(other.held_, std::nullopt)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    is_standard_output_ = other.is_standard_output_;
    empties_on_forced_end_ = other.empties_on_forced_end_;
    held_ = std::exchange(other.held_, std::nullopt);
  }
  return *this;
}

OutputFile::~OutputFile() { Release(); }

void OutputFile::RememberAsHeld() noexcept {
  FileIdentity identity;
  if (!IdentityOfOpenFile(fd_, identity)) return;
  RememberHeldFile(identity);
  held_ = identity;
}

bool OutputFile::Release() noexcept {
  if (held_) ForgetHeldFile(*std::exchange(held_, std::nullopt));
  return ReleaseHandle();
}

void OutputFile::Close() {
  if (!Release()) throw Failure(u"Stream write error");
}
