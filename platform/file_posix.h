#pragma once

#include "platform/file_calls.h"

// What the POSIX forms share beyond file_calls.h. For platform/*_posix.cpp only.

/// The exclusive lock over the whole file open on `fd` (an open-file-description
/// lock, which two descriptors of one process contend for too), without
/// waiting: true when taken, false when another holds it or it cannot be had.
/// Async-signal-safe.
bool TryLockExclusively(int fd) noexcept;
