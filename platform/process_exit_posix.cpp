#include <unistd.h>

#include <cstdio>

#include "platform/leak_check.h"
#include "platform/process_exit.h"

void EndProcess(int status) {
  CheckForLeaksNow();
  std::fflush(nullptr);
  _exit(status);
}
