// The running process: the path of its program file, and its end.
#include "platform/process.h"

#include <unistd.h>

#include <array>
#include <cstdio>

#include "platform/leak_check.h"
#include "platform/termination.h"
#include "text/utf.h"

std::u16string ProgramFilePath(const char* argv0) {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length > 0) return FromUtf8(std::string_view(buffer.data(), static_cast<size_t>(length)));
  return FromUtf8(argv0 != nullptr ? argv0 : "");
}

void EndProcess(int status) {
  // A process asked to end must do so within a second, which a sanitizer
  // build's leak check does not keep to; failed jobs are leak-checked where
  // nothing asks them to end.
  if (!TerminationRequested()) CheckForLeaksNow();
  std::fflush(nullptr);
  _exit(status);
}
