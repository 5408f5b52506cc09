#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file.h"
#include "platform/standard_streams.h"

namespace {

// Set once at start when descriptor 1 was closed and is now the null device.
bool standard_output_missing = false;

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

void SettleStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (IsOpen(fd)) continue;
    if (fd == STDOUT_FILENO) standard_output_missing = true;
    // The lower descriptors are open by now, so the null device gets this one.
    const int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0 && null_fd != fd) {
      ::dup2(null_fd, fd);
      ::close(null_fd);
    }
  }
  // SIGPIPE would end the process at the write; ignored, the write fails with
  // EPIPE, which the writer reports. A lost display or server connection then
  // shows as a failed write too, not as the end.
  ::signal(SIGPIPE, SIG_IGN);
}

OutputFile OutputFile::StandardOutput() {
  // A duplicate of descriptor 1, so that closing it leaves standard output
  // open for whatever writes there later.
  int fd = -1;
  while (!standard_output_missing) {
    fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (fd >= 0 || errno != EINTR) break;
  }
  // No standard output fails as the empty path does.
  if (fd < 0) return Create(u"");
  return OutputFile(fd, true, OnForcedEnd::kKeep);
}
