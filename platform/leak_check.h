#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

/// Runs the leak check of an AddressSanitizer build now instead of at exit;
/// does nothing in other builds. Called while the Firebird client's own
/// threads are still parked: at exit the client lets them wind down while
/// the exit handlers run, and the checker, stopping every thread to scan it,
/// can catch one half torn down and crash. After this call the exit-time
/// check does not run again.
inline void CheckForLeaksNow() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
}
