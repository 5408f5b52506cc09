#include "platform/file.h"

#include <utility>

#include "text/failure.h"

// The parts of OutputFile that are the same on every system; opening,
// writing and releasing are each system's own.

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      is_standard_output_(other.is_standard_output_),
      empties_on_forced_end_(other.empties_on_forced_end_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    is_standard_output_ = other.is_standard_output_;
    empties_on_forced_end_ = other.empties_on_forced_end_;
  }
  return *this;
}

OutputFile::~OutputFile() { Release(); }

void OutputFile::Close() {
  if (!Release()) throw Failure(u"Stream write error");
}
