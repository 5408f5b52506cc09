/*
 * Runs the program and ends the process with the status RunProcess returns.
 */
#include "app/process_entry.h"
#include "platform/process.h"

int main(int argc, char** argv) { EndProcess(RunProcess(argc, argv)); }
