#include <cstdlib>

#include "platform/process_exit.h"

// Sanitizer builds end through exit(), so that the leak check still runs.
void EndProcess(int status) { std::exit(status); }
