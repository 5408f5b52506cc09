#include "platform/file.h"

#include <utility>

#include "text/failure.h"

// The parts of OutputFile that are the same on every system; Open, Write and
// Release are each system's own.

OutputFile OutputFile::Create(const std::u16string& path) { return Open(path, true); }

OutputFile OutputFile::Rewrite(const std::u16string& path) { return Open(path, false); }

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      cut_on_close_(other.cut_on_close_),
      written_(other.written_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    cut_on_close_ = other.cut_on_close_;
    written_ = other.written_;
  }
  return *this;
}

OutputFile::~OutputFile() { Release(); }

void OutputFile::Close() {
  if (!Release()) throw Failure(u"Stream write error");
}
