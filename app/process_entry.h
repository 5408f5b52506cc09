#pragma once

/// The process entry: start-up, message loop, shut-down. Returns the exit status.
int RunProcess(int argc, char** argv);
