// Built into every executable of a sanitizer build, so that a test run by
// hand checks as scripts/test does; ASAN_OPTIONS, LSAN_OPTIONS and
// UBSAN_OPTIONS still override these key by key.

// intercept_tls_get_addr=0: the runtime guesses the bounds of a thread's
// dynamic TLS block from a header layout that this glibc no longer has, and
// the leak checker then scans a made-up range in the Firebird client's
// threads and crashes. Without the interception dynamic TLS is not scanned.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// The leaks that are not ours (tests/lsan.supp says which).
extern "C" const char* __lsan_default_options() {
  return "suppressions=" ETYKIETY_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
