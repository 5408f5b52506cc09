#pragma once

#include <chrono>
#include <functional>

/// How long one take of a file waits for another run of the program (or, on
/// Windows, another program) to let it go: the scratch file, the label file.
/// Each take has its own limit.
inline constexpr std::chrono::milliseconds kFileWaitLimit{10000};

/// Changes the limit for this process; for tests, which cannot wait 10 s a case.
void SetFileWaitLimit(std::chrono::milliseconds limit);

/// Calls `try_once` until it returns true: at first again and again with only
/// a yield of the processor between the tries, then sleeping between them
/// (0.1 ms at first, doubling up to 1 ms), for at most the limit in all.
/// Returns false when the limit has passed. Throws the request's Failure as
/// soon as the process is asked to end, so that a wait never holds up the end.
bool RetryWhileHeld(const std::function<bool()>& try_once);
