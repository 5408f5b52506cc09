#pragma once

#include <cstdint>

/// Which file a descriptor or handle has open, as the system tells files
/// apart: device and inode on POSIX, volume serial and file index on Windows.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file open on `fd` (on Windows a handle as its int,
/// as OutputFile keeps it); false when the system cannot tell. Each system's.
bool IdentityOfOpenFile(int fd, FileIdentity& identity) noexcept;

// The output files the calling thread holds (file.h). A wait for a file that
// the waiting thread holds itself could only end at the limit: a run that
// finds its own label file held, say because the scratch path names it, gives
// up at once instead. Kept per thread, since a thread of a test may stand for
// another run.

/// Counts the file as held by this thread, once for each call.
void RememberHeldFile(FileIdentity file) noexcept;
/// Takes back one RememberHeldFile of the file.
void ForgetHeldFile(FileIdentity file) noexcept;
bool IsHeldByThisThread(FileIdentity file) noexcept;
