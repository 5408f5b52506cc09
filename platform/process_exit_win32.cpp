#include <windows.h>

#include <cstdio>

#include "platform/process_exit.h"

void EndProcess(int status) {
  std::fflush(nullptr);
  // TerminateProcess, not ExitProcess: the client library's DLL detach would
  // wait for its threads first, as its exit handlers do on POSIX.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  // Not reached: the calling thread ends with its process.
  ExitProcess(static_cast<UINT>(status));
}
