#include <unistd.h>

#include <cstdio>

#include "platform/process_exit.h"

void EndProcess(int status) {
  std::fflush(nullptr);
  _exit(status);
}
