/*
 * Makes the system calls that the portable file rules ask for and reports what came of them,
 * mostly through errno. A file to be written passes through OpenToHold, HoldOpenedFile and
 * EmptyOpenedFile in that order, so its earlier bytes are cut only under the lock.
 * EmptyFileUnlessHeld takes the same steps in a single try, without the wait. Calls that a signal
 * interrupts are repeated, except the close.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file.h"
#include "platform/file_calls.h"
#include "platform/file_hold.h"
#include "platform/file_posix.h"
#include "text/utf.h"

// The POSIX file calls: open(2) with O_CLOEXEC, the exclusive hold by
// fcntl F_OFD_SETLK, pwrite, pread, ftruncate and close.

namespace {

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  // ERANGE means the path did not fit, so the buffer doubles (4096, then 8192 bytes) until it
  // does; any other error gives the root.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Mode 0666 for a created file; -1 with errno set on failure.
int OpenFile(const std::string& name, int flags) noexcept {
  for (;;) {
    const int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// F_OFD_SETLK over the whole file: 0 when taken, else the error.
int LockError(int fd) noexcept {
  // The braces leave l_start and l_len at 0, and a length of 0 reaches to the end of the file
  // however far it grows; an open-file-description lock also needs l_pid to be 0.
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// Compares device and inode, since a second open of the same file has another descriptor. When
// fstat fails the answer is false, and TakeFile then waits as for another run's file.
bool HeldByThisThread(int fd) noexcept {
  FileIdentity identity;
  return IdentityOfOpenFile(fd, identity) && IsHeldByThisThread(identity);
}

}  // namespace

// Holds only until the next failing call overwrites errno, so it is read right after the failure.
FileError LastFileError() noexcept { return static_cast<FileError>(errno); }

std::u16string FileErrorText(FileError error) {
  return FromUtf8(std::strerror(static_cast<int>(error)));
}

// A refused lock may be reported as either error. An EACCES from open does not come here, as
// OpenToHold throws it at once.
bool IsHeldElsewhere(FileError error) noexcept { return error == EAGAIN || error == EACCES; }

FileError InUseError() noexcept { return EBUSY; }

bool IdentityOfOpenFile(int fd, FileIdentity& identity) noexcept {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return false;
  identity = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
  return true;
}

std::string SystemFileName(const std::u16string& path) { return ToUtf8KeepingBytes(path); }

// Not O_TRUNC: the file is emptied only once it is held.
int OpenToHold(const std::u16string& path, const std::string& name, FileAccess access, bool) {
  const int fd = OpenFile(name, (access == FileAccess::kWrite ? O_WRONLY : O_RDWR) | O_CREAT);
  if (fd < 0) ThrowCannotCreateFile(path, LastFileError());
  return fd;
}

void HoldOpenedFile(int fd, const std::u16string& path) {
  TakeFile(
      path, [fd] { return static_cast<FileError>(LockError(fd)); },
      [fd] { return HeldByThisThread(fd); });
}

// A device or a pipe has no length to cut (EINVAL), as O_TRUNC leaves it too.
void EmptyOpenedFile(int fd, const std::u16string& path) {
  if (!CutFile(fd, 0) && !HasNoLength(LastFileError()))
    ThrowCannotCreateFile(path, LastFileError());
}

bool TryLockExclusively(int fd) noexcept { return LockError(fd) == 0; }

// A short count is returned as it is; OutputFile::Write goes on with the rest.
std::optional<size_t> WriteSome(int fd, std::string_view bytes) noexcept {
  for (;;) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count >= 0) return static_cast<size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

std::optional<size_t> WriteAt(int fd, std::string_view bytes, size_t offset) noexcept {
  for (;;) {
    const ssize_t count = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (count >= 0) return static_cast<size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

std::optional<size_t> ReadAt(int fd, char* data, size_t size, size_t offset) noexcept {
  for (;;) {
    const ssize_t count = ::pread(fd, data, size, static_cast<off_t>(offset));
    if (count >= 0) return static_cast<size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

bool CutFile(int fd, long long length) noexcept {
  for (;;) {
    if (::ftruncate(fd, static_cast<off_t>(length)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// A cut to the file's own length costs nothing here.
std::optional<bool> MayBeLongerThan(int, unsigned long long) noexcept { return true; }

bool HasNoLength(FileError error) noexcept { return error == EINVAL; }

bool CloseFile(int fd) noexcept { return ::close(fd) == 0 || errno == EINTR; }

std::u16string FullPath(const std::u16string& path) {
  if (path.empty()) return path;
  // The text of the name the system is given.
  std::string full = ToUtf8KeepingBytes(path);
  // A relative "a.txt" in /tmp becomes "/tmp/a.txt"; full[0] is there to read because an empty
  // path has already returned.
  if (full[0] != '/') full.insert(0, CurrentDirectory().append("/"));
  return ResolveDots(FromUtf8KeepingBytes(full));
}

bool EmptyFileUnlessHeld(const std::u16string& path) noexcept {
  if (path.empty()) return false;
  std::string name;
  try {
    // The conversion allocates and so may throw, which must not leave a noexcept function.
    name = ToUtf8KeepingBytes(path);
  } catch (...) {
    return false;
  }
  // Without O_CREAT, so a missing file is not created just to be emptied.
  const int fd = OpenFile(name, O_WRONLY);
  if (fd < 0) return false;
  const bool emptied = TryLockExclusively(fd) && CutFile(fd, 0);
  // The close comes first in the condition so that it runs even when nothing was emptied.
  return CloseFile(fd) && emptied;
}
