#include "platform/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/file_lock_posix.h"
#include "text/failure.h"
#include "text/utf.h"

namespace {

// Closes the descriptor at the end of a cycle, which also lets the lock go.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { CloseFile(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

ScratchFile::ScratchFile(std::u16string path)
    : path_(std::move(path)), name_(ToUtf8KeepingBytes(path_)) {}

void ScratchFile::Cycle(std::string_view bytes, std::string& stored) const {
  // Created when missing, never emptied before it is held.
  const int fd = OpenFile(name_, O_RDWR | O_CREAT);
  if (fd < 0) ThrowFileFailure(u"Cannot create file ", path_, errno);
  const Descriptor file(fd);
  LockExclusively(fd, path_);

  for (size_t done = 0; done < bytes.size();) {
    const ssize_t count =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) throw Failure(u"Stream write error");
    done += static_cast<size_t>(count);
  }

  // One byte more than was written is asked for: a file that gives it was
  // longer than this value and is cut to it; a short read of a regular file
  // is its end, so a value takes one read.
  const size_t asked = bytes.size() + 1;
  stored.resize(asked);
  size_t length = 0;
  for (;;) {
    const size_t wanted = asked - length;
    const ssize_t count = ::pread(fd, stored.data() + length, wanted, static_cast<off_t>(length));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw Failure(u"Stream read error");
    length += static_cast<size_t>(count);
    if (static_cast<size_t>(count) < wanted || length == asked) break;
  }
  // Held from the write to here: reading back fewer bytes than were written
  // comes from a file that does not keep them (a device such as /dev/null),
  // and the value would come out cut or empty.
  if (length < bytes.size()) throw Failure(u"Stream read error");
  if (length > bytes.size()) {
    if (!CutFile(fd, static_cast<long long>(bytes.size()))) throw Failure(u"Stream write error");
    length = bytes.size();
  }
  stored.resize(length);
}
