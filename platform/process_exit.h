#pragma once

/// Ends the process with `status` once the program has shut down in order
/// (files closed, connection detached): standard output and error are flushed,
/// and what is left to the C runtime's exit (on Windows also the DLLs' detach)
/// is skipped. The Firebird client joins a thread of its own at exit: about
/// 50 ms, much of a small order's run.
/// A sanitizer build runs its leak check first, unless the process was asked
/// to end.
[[noreturn]] void EndProcess(int status);
