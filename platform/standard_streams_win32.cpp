#include <windows.h>

#include "platform/file.h"
#include "platform/file_handle_win32.h"
#include "platform/standard_streams.h"

// Windows never hands a closed standard handle's place to a file opened
// later, as POSIX does with descriptors 0 to 2, and it has no SIGPIPE: a write
// to a pipe whose reader has gone fails, which the writer reports. Nothing is
// left to settle.
void SettleStandardStreams() {}

OutputFile OutputFile::StandardOutput() {
  // A GUI program started without redirection has no standard output.
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return Create(u"");
  // A duplicate, so that closing it leaves standard output open for whatever
  // writes there later.
  HANDLE duplicate = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), output, GetCurrentProcess(), &duplicate, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return Create(u"");
  }
  return OutputFile(HandleToInt(duplicate), true, OnForcedEnd::kKeep);
}
