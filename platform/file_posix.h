#pragma once

#include <string>

// What the POSIX file forms share: opening, the exclusive lock, cutting and
// closing, and the failure texts. For platform/*_posix.cpp only.

/// strerror's text for an errno value.
std::u16string SystemErrorText(int error);

/// open(2) with O_CLOEXEC and mode 0666 for a created file, retried when a
/// signal interrupts it; -1 with errno set on failure.
int OpenFile(const std::string& name, int flags) noexcept;

/// Takes the exclusive lock over the whole file open on `fd` (an
/// open-file-description lock, which two descriptors of one process contend
/// for too), waiting while another holds it. Throws Failure "Cannot create
/// file "<full path>". <text>" when it is still held after the wait (the text
/// of EBUSY, "Device or resource busy") or the lock cannot be had at all.
void LockExclusively(int fd, const std::u16string& path);

/// The lock without waiting: true when taken, false when another holds it or
/// it cannot be had. Async-signal-safe.
bool TryLockExclusively(int fd) noexcept;

/// ftruncate(2) retried when a signal interrupts it; false on failure.
bool CutFile(int fd, long long length) noexcept;

/// close(2), not retried after EINTR, since the descriptor is released then
/// anyway; false on a failure other than that.
bool CloseFile(int fd) noexcept;
