#include "platform/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "text/failure.h"
#include "text/utf.h"

namespace {

std::u16string SystemErrorText(int error) { return FromUtf8(std::strerror(error)); }

[[noreturn]] void ThrowFileFailure(const char16_t* what, const std::u16string& path, int error) {
  std::u16string message(what);
  message.append(u"\"").append(FullPath(path)).append(u"\". ").append(SystemErrorText(error));
  throw Failure(std::move(message));
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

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

OutputFile OutputFile::Open(const std::u16string& path, bool truncate) {
  const std::string name = ToUtf8KeepingBytes(path);
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0);
  int fd;
  do {
    fd = ::open(name.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowFileFailure(u"Cannot create file ", path, errno);
  return OutputFile(fd, !truncate);
}

void OutputFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) throw Failure(u"Stream write error");
    written_ += static_cast<uint64_t>(count);
    bytes.remove_prefix(static_cast<size_t>(count));
  }
}

bool OutputFile::Release() noexcept {
  if (fd_ < 0) return true;
  bool ok = true;
  // A rewritten file keeps exactly the bytes of this cycle.
  if (cut_on_close_ && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0) ok = false;
  // Not retried on EINTR: the descriptor is released either way.
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  return ok;
}

std::string ReadWholeFile(const std::u16string& path) {
  const std::string name = ToUtf8KeepingBytes(path);
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowFileFailure(u"Cannot open file ", path, errno);

  // A read that returns less than it was asked for has reached the end of a
  // regular file, so a file smaller than the chunk takes one read, with no
  // fstat for its size and no closing empty read.
  char chunk[32768];
  std::string content;
  for (;;) {
    const ssize_t count = ::read(fd, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      ::close(fd);
      throw Failure(u"Stream read error");
    }
    content.append(chunk, static_cast<size_t>(count));
    if (static_cast<size_t>(count) < sizeof chunk) break;
  }
  ::close(fd);
  return content;
}
