#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/file_calls.h"

// Holding a file exclusively against every other run of the program while
// it is written (file.h, scratch_file.h): the take, the wait for a file
// another holds, the in-use failure, and the files this thread holds. The
// rules are here; each system's calls are in file_calls.h.

/// How long one take of a file waits for another run of the program (or, on
/// Windows, another program) to let it go: the scratch file, the label file.
/// Each take has its own limit.
inline constexpr std::chrono::milliseconds kFileWaitLimit{10000};

/// Changes the limit for this process; for tests, which cannot wait 10 s a case.
void SetFileWaitLimit(std::chrono::milliseconds limit);

/// Calls `try_once` until it returns true: at first again and again with only
/// a yield of the processor between the tries, then sleeping between them
/// (0.1 ms at first, doubling up to 1 ms; on Windows, where the runtime's sleep
/// counts whole milliseconds, a pause below 1 ms is a yield), for at most the
/// limit in all.
/// Returns false when the limit has passed. Throws the request's Failure as
/// soon as the process is asked to end, so that a wait never holds up the end.
bool RetryWhileHeld(const std::function<bool()>& try_once);

/// Takes a file by `try_take` (0, or the error of the call that failed). A
/// file another holds (IsHeldElsewhere) is waited for, tried again by
/// RetryWhileHeld; one that `held_by_this_thread` says this thread holds is
/// given up at once, since no wait could free it. Throws Failure "Cannot
/// create file "<full path>". <system text>": the in-use text when the file
/// is still held after the wait or held by this thread; or the request's
/// text when the process is asked to end while it waits.
void TakeFile(const std::u16string& path, const std::function<FileError()>& try_take,
              const std::function<bool()>& held_by_this_thread);

/// Throws Failure "Cannot create file "<full path>". <system text>", as
/// every failed open or take of a file reads on every system.
[[noreturn]] void ThrowCannotCreateFile(const std::u16string& path, FileError error);

// The output files the calling thread holds. A wait for a file that the
// waiting thread holds itself could only end at the limit: a run that finds
// its own label file held, say because the scratch path names it, gives up
// at once instead. Kept per thread, since a thread of a test may stand for
// another run. The files are kept as their descriptors, and their identities
// asked for only when an open is refused: on Windows the identity's volume
// serial is a query of the volume (under wine one of the mount manager, whose
// answer comes as a signal to the waiting thread), which a run needs only then.

/// Counts the file open on `file` as held by this thread, once for each call.
void RememberHeldFile(int file) noexcept;
/// Takes back one RememberHeldFile of `file`.
void ForgetHeldFile(int file) noexcept;
/// Whether one of the files this thread holds is `identity`.
bool IsHeldByThisThread(FileIdentity identity) noexcept;
