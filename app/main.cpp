#include "app/process_entry.h"
#include "platform/process_exit.h"

int main(int argc, char** argv) { EndProcess(RunProcess(argc, argv)); }
