#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/file_failure.h"
#include "platform/file_posix.h"
#include "platform/file_wait.h"
#include "text/failure.h"
#include "text/utf.h"

namespace {

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// F_OFD_SETLK over the whole file: 0 when taken, else the error.
int LockError(int fd) noexcept {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

bool HeldByAnother(int error) { return error == EAGAIN || error == EACCES; }

bool HeldByThisThread(int fd) noexcept {
  FileIdentity identity;
  return IdentityOfOpenFile(fd, identity) && IsHeldByThisThread(identity);
}

}  // namespace

bool IdentityOfOpenFile(int fd, FileIdentity& identity) noexcept {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return false;
  identity = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
  return true;
}

std::u16string SystemErrorText(int error) { return FromUtf8(std::strerror(error)); }

int OpenFile(const std::string& name, int flags) noexcept {
  for (;;) {
    const int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

bool TryLockExclusively(int fd) noexcept { return LockError(fd) == 0; }

void LockExclusively(int fd, const std::u16string& path) {
  int error = LockError(fd);
  // Still held after the wait, or held by this thread, which no wait frees:
  // the file is in use, which EBUSY's text says.
  if (HeldByAnother(error)) {
    const bool taken = !HeldByThisThread(fd) && RetryWhileHeld([&] {
      error = LockError(fd);
      return !HeldByAnother(error);
    });
    if (!taken) error = EBUSY;
  }
  if (error != 0) ThrowFileFailure(u"Cannot create file ", path, SystemErrorText(error));
}

bool CutFile(int fd, long long length) noexcept {
  for (;;) {
    if (::ftruncate(fd, static_cast<off_t>(length)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool CloseFile(int fd) noexcept { return ::close(fd) == 0 || errno == EINTR; }

std::u16string FullPath(const std::u16string& path) {
  if (path.empty()) return path;
  std::string full = ToUtf8KeepingBytes(path);
  if (full[0] != '/') full.insert(0, CurrentDirectory().append("/"));

  // Resolve ".", ".." and repeated slashes by the text alone, as Windows does.
  std::vector<std::string_view> parts;
  std::string_view rest(full);
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::string_view part : parts) out.append("/").append(part);
  if (out.empty()) out.push_back('/');
  if (full.back() == '/' && out != "/") out += '/';
  return FromUtf8KeepingBytes(out);
}

OutputFile OutputFile::Create(const std::u16string& path, OnForcedEnd forced_end,
                              EarlierBytes earlier) {
  // Not O_TRUNC: the file is emptied only once it is held, so that a run
  // writing it meanwhile keeps its bytes whole.
  const int fd = OpenFile(ToUtf8KeepingBytes(path), O_WRONLY | O_CREAT);
  if (fd < 0) ThrowFileFailure(u"Cannot create file ", path, SystemErrorText(errno));
  OutputFile file(fd, false, forced_end, earlier);
  // Known to the forced end from here on, which empties it only when it can
  // take the lock through it, that is once this run holds the file.
  file.TellForcedEndTheHandle();
  LockExclusively(fd, path);
  file.RememberAsHeld();
  // A device or a pipe has no length to cut (EINVAL), as O_TRUNC leaves it too.
  if (earlier == EarlierBytes::kEmptied && !CutFile(fd, 0) && errno != EINVAL) {
    ThrowFileFailure(u"Cannot create file ", path, SystemErrorText(errno));
  }
  file.TellForcedEndThePath(path);
  return file;
}

void OutputFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) throw Failure(u"Stream write error");
    bytes.remove_prefix(static_cast<size_t>(count));
    written_ += static_cast<unsigned long long>(count);
  }
}

void OutputFile::Discard() noexcept {
  if (fd_ >= 0 && !is_standard_output_) CutFile(fd_, 0);
  Release();
}

bool OutputFile::CutToWritten() noexcept {
  // As at the creation, a device or a pipe has no length to cut.
  return CutFile(fd_, static_cast<long long>(written_)) || errno == EINVAL;
}

bool OutputFile::ReleaseHandle() noexcept {
  if (fd_ < 0) return true;
  // Closing lets the lock go.
  const bool ok = CloseFile(fd_);
  fd_ = -1;
  return ok;
}

bool EmptyFileUnlessHeld(const std::u16string& path) noexcept {
  if (path.empty()) return false;
  std::string name;
  try {
    name = ToUtf8KeepingBytes(path);
  } catch (...) {
    return false;
  }
  const int fd = OpenFile(name, O_WRONLY);
  if (fd < 0) return false;
  const bool emptied = TryLockExclusively(fd) && CutFile(fd, 0);
  return CloseFile(fd) && emptied;
}
