#include <unistd.h>

#include <cstdio>

#include "platform/leak_check.h"
#include "platform/process_exit.h"

// Sanitizer builds check for leaks here, then end as the normal build does.
void EndProcess(int status) {
  CheckForLeaksNow();
  std::fflush(nullptr);
  _exit(status);
}
