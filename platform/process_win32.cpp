// The running process: the path of its program file, and its end.
#include "platform/process.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/wide_string_win32.h"
#include "text/utf.h"

std::u16string ProgramFilePath(const char* argv0) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) break;
    // A full buffer may have cut the path: try again with more room.
    if (length < buffer.size()) return FromWide(buffer.data(), length);
    if (buffer.size() >= 32768) break;
    buffer.resize(buffer.size() * 2);
  }
  return FromUtf8(argv0 != nullptr ? argv0 : "");
}

void EndProcess(int status) {
  std::fflush(nullptr);
  // TerminateProcess, not ExitProcess: the client library's DLL detach would
  // wait for its threads first, as its exit handlers do on POSIX.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  // Not reached: the calling thread ends with its process.
  ExitProcess(static_cast<UINT>(status));
}
