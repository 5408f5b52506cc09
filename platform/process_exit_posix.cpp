#include <unistd.h>

#include <cstdio>

#include "platform/leak_check.h"
#include "platform/process_exit.h"
#include "platform/termination.h"

void EndProcess(int status) {
  // A process asked to end must do so within a second, which a sanitizer
  // build's leak check does not keep to; failed jobs are leak-checked where
  // nothing asks them to end.
  if (!TerminationRequested()) CheckForLeaksNow();
  std::fflush(nullptr);
  _exit(status);
}
