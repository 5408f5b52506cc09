#pragma once

#include <string>

// The running process's own services; each system's form is process_posix.cpp
// or process_win32.cpp.

/// The full path of the running program's file; argv0 serves where the system
/// cannot tell.
std::u16string ProgramFilePath(const char* argv0);

/// Ends the process with `status` once the program has shut down in order
/// (files closed, connection detached): standard output and error are flushed,
/// and what is left to the C runtime's exit (on Windows also the DLLs' detach)
/// is skipped. The Firebird client joins a thread of its own at exit: about
/// 50 ms, much of a small order's run.
/// A sanitizer build runs its leak check first, unless the process was asked
/// to end.
[[noreturn]] void EndProcess(int status);
