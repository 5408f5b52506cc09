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
// another run. The files are kept as their descriptors, and their identities
// asked for only when an open is refused: on Windows the identity's volume
// serial is a query of the volume (under wine one of the mount manager,
// whose answer comes as a signal to the waiting thread), which a run needs
// only then.

/// Counts the file open on `fd` as held by this thread, once for each call.
void RememberHeldFile(int fd) noexcept;
/// Takes back one RememberHeldFile of `fd`.
void ForgetHeldFile(int fd) noexcept;
/// Whether one of the files this thread holds is `file`.
bool IsHeldByThisThread(FileIdentity file) noexcept;
