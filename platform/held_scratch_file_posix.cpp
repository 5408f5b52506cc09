/*
 * Holds the scratch file open and locked for as long as the object lives, and transfers bytes at
 * explicit offsets. The constructor opens and locks and the destructor closes; WriteAt and ReadAt
 * each return after one successful transfer, so a caller must handle short counts.
 */
#include "platform/held_scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_failure.h"
#include "platform/file_posix.h"

HeldScratchFile::HeldScratchFile(const std::u16string& path, const std::string& name)
    : fd_(OpenFile(name, O_RDWR | O_CREAT)) {
  if (fd_ < 0) ThrowFileFailure(u"Cannot create file ", path, SystemErrorText(errno));
  try {
    LockExclusively(fd_, path);
  } catch (...) {
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    CloseFile(fd_);
    throw;
  }
}

// Closing lets the lock go.
HeldScratchFile::~HeldScratchFile() { CloseFile(fd_); }

std::optional<size_t> HeldScratchFile::WriteAt(std::string_view bytes, size_t offset) const {
  for (;;) {
    const ssize_t count = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (count >= 0) return static_cast<size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

std::optional<size_t> HeldScratchFile::ReadAt(char* data, size_t size, size_t offset) const {
  for (;;) {
    const ssize_t count = ::pread(fd_, data, size, static_cast<off_t>(offset));
    // Zero means end of file for a nonzero size.
    if (count >= 0) return static_cast<size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

bool HeldScratchFile::CutTo(size_t length) const {
  return CutFile(fd_, static_cast<long long>(length));
}
