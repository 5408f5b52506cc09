// Settling the standard streams at start, in a child process of its own: it
// changes descriptors and signal dispositions for the whole process.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file.h"
#include "text/failure.h"

namespace {

bool IsNullDevice(int fd) {
  struct stat of_fd {};
  struct stat of_null {};
  return fstat(fd, &of_fd) == 0 && stat("/dev/null", &of_null) == 0 && S_ISCHR(of_fd.st_mode) &&
         of_fd.st_rdev == of_null.st_rdev;
}

// The first check that fails, as the child's exit status; 0 when all hold.
int ClosedStreamsAfterSettling() {
  close(STDOUT_FILENO);
  close(STDERR_FILENO);
  SettleStandardStreams();
  if (!IsNullDevice(STDOUT_FILENO) || !IsNullDevice(STDERR_FILENO)) return 1;
  // A file opened now cannot take a standard stream's number.
  const int later = open("/dev/zero", O_RDONLY);
  if (later <= STDERR_FILENO) return 2;
  try {
    OutputFile::StandardOutput();
    return 3;  // the null device in its place is not a standard output
  } catch (const Failure& failure) {
    if (failure.Message() != u"Cannot create file \"\". No such file or directory") return 4;
  }
  // A pipe without a reader fails the write instead of ending the process.
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return 5;
  close(pipe_fds[0]);
  if (write(pipe_fds[1], "x", 1) != -1 || errno != EPIPE) return 6;
  return 0;
}

TEST(SettleStandardStreams, ClosedOnesHoldTheNullDeviceAndBrokenPipesFailTheWrite) {
  EXPECT_EXIT(_exit(ClosedStreamsAfterSettling()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
