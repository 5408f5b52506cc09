#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

/// Runs the leak check of an AddressSanitizer build now instead of at exit;
/// does nothing in other builds. Called at the end of main, while the
/// Firebird client's own threads are still parked, so that the check sees
/// the same threads on every run however its exit-time shut-down is timed.
/// After this call the exit-time check does not run again.
inline void CheckForLeaksNow() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
}
