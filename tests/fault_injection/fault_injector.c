/* A preloaded library that counts the calls a run of the program makes on its
 * own files and standard streams, and makes one of them fail.
 *
 *   ETYKIETY_FAULT_DIR=/abs/folder/   the run's own files: every file opened at
 *                                     a path that starts with this text, and
 *                                     descriptors 0 to 2 (and duplicates of
 *                                     any of them); nothing else is counted,
 *                                     so the client library's socket and its
 *                                     own files (configuration, lock files)
 *                                     pass untouched
 *   ETYKIETY_FAULT_KIND=write         the kind of call to fail: open, read,
 *                                     write, ftruncate, close, fcntl, fstat
 *   ETYKIETY_FAULT_AT=N               the Nth call of that kind fails (1-based)
 *   ETYKIETY_FAULT_ERRNO=5            with this errno
 *   ETYKIETY_FAULT_REPORT=/path       at the end of the process, the counts:
 *                                     "open=N read=N ... failed=0|1"
 *
 * A failed call does nothing and returns -1, except close, which closes the
 * descriptor first as Linux always does. The kinds cover open, open64,
 * openat, openat64; read, pread, pread64; write, pwrite, pwrite64; ftruncate,
 * ftruncate64; close; fcntl, fcntl64; fstat, fstat64. Calls that the C library
 * makes inside itself (stdio's own writes to standard error) do not pass
 * through here. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

enum Kind { kOpen, kRead, kWrite, kFtruncate, kClose, kFcntl, kFstat, kKinds };
static const char* const kKindNames[kKinds] = {"open",  "read",  "write", "ftruncate",
                                               "close", "fcntl", "fstat"};

#define kMaxDescriptor 65536
static unsigned char tracked[kMaxDescriptor];
static unsigned long counts[kKinds];
static int configured = 0;  /* 1 once read, -1 when not asked for */
static char folder[4096];
static size_t folder_length;
static int fault_kind = -1;
static unsigned long fault_at;
static int fault_errno;
static int fault_made;
static char report[4096];
static int reported;

static void Configure(void) {
  if (configured != 0) return;
  const char* dir = getenv("ETYKIETY_FAULT_DIR");
  if (dir == NULL || *dir == '\0' || strlen(dir) >= sizeof folder) {
    configured = -1;
    return;
  }
  strcpy(folder, dir);
  folder_length = strlen(folder);
  const char* kind = getenv("ETYKIETY_FAULT_KIND");
  for (int k = 0; kind != NULL && k < kKinds; ++k) {
    if (strcmp(kind, kKindNames[k]) == 0) fault_kind = k;
  }
  const char* at = getenv("ETYKIETY_FAULT_AT");
  fault_at = at != NULL ? strtoul(at, NULL, 10) : 0;
  const char* number = getenv("ETYKIETY_FAULT_ERRNO");
  fault_errno = number != NULL ? atoi(number) : EIO;
  const char* to = getenv("ETYKIETY_FAULT_REPORT");
  if (to != NULL && strlen(to) < sizeof report) strcpy(report, to);
  for (int fd = 0; fd <= 2; ++fd) tracked[fd] = 1;
  configured = 1;
}

static int Tracked(int fd) {
  Configure();
  return configured == 1 && fd >= 0 && fd < kMaxDescriptor && tracked[fd];
}

static void Track(int fd, int on) {
  if (fd >= 0 && fd < kMaxDescriptor) tracked[fd] = (unsigned char)on;
}

static int OwnPath(const char* path) {
  Configure();
  return configured == 1 && path != NULL && strncmp(path, folder, folder_length) == 0;
}

/* Counts a call of the kind; true when this one is to fail. */
static int CountAndFail(enum Kind kind) {
  const unsigned long n = __atomic_add_fetch(&counts[kind], 1, __ATOMIC_SEQ_CST);
  if ((int)kind == fault_kind && n == fault_at) {
    fault_made = 1;
    return 1;
  }
  return 0;
}

static void *Next(const char* name) { return dlsym(RTLD_NEXT, name); }

#define REAL(name, type) ((type)Next(#name))

static void Report(void) {
  if (configured != 1 || report[0] == '\0' || reported) return;
  reported = 1;
  char text[512];
  size_t used = 0;
  for (int k = 0; k < kKinds; ++k) {
    char number[32];
    int digits = 0;
    unsigned long value = counts[k];
    do {
      number[digits++] = (char)('0' + value % 10);
      value /= 10;
    } while (value > 0);
    const size_t name_length = strlen(kKindNames[k]);
    memcpy(text + used, kKindNames[k], name_length);
    used += name_length;
    text[used++] = '=';
    while (digits > 0) text[used++] = number[--digits];
    text[used++] = ' ';
  }
  memcpy(text + used, fault_made ? "failed=1\n" : "failed=0\n", 9);
  used += 9;
  int (*real_open)(const char*, int, ...) = REAL(open, int (*)(const char*, int, ...));
  ssize_t (*real_write)(int, const void*, size_t) = REAL(write, ssize_t (*)(int, const void*, size_t));
  int (*real_close)(int) = REAL(close, int (*)(int));
  const int fd = real_open(report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (real_write(fd, text, used) < 0) {
    /* nothing to be done: the sweep then finds no report */
  }
  real_close(fd);
}

__attribute__((destructor)) static void ReportAtExit(void) { Report(); }

void _exit(int status) {
  Report();
  ((void (*)(int))Next("_exit"))(status);
  __builtin_unreachable();
}

void _Exit(int status) {
  Report();
  ((void (*)(int))Next("_Exit"))(status);
  __builtin_unreachable();
}

#define OPEN_MODE(flags, mode)                 \
  mode_t mode = 0;                             \
  if ((flags) & (O_CREAT | O_TMPFILE)) {       \
    va_list args;                              \
    va_start(args, flags);                     \
    mode = (mode_t)va_arg(args, int);          \
    va_end(args);                              \
  }

static int Opened(const char* path, int fd) {
  if (fd >= 0 && OwnPath(path)) Track(fd, 1);
  return fd;
}

int open(const char* path, int flags, ...) {
  OPEN_MODE(flags, mode);
  if (OwnPath(path) && CountAndFail(kOpen)) {
    errno = fault_errno;
    return -1;
  }
  return Opened(path, REAL(open, int (*)(const char*, int, ...))(path, flags, mode));
}

int open64(const char* path, int flags, ...) {
  OPEN_MODE(flags, mode);
  if (OwnPath(path) && CountAndFail(kOpen)) {
    errno = fault_errno;
    return -1;
  }
  return Opened(path, REAL(open64, int (*)(const char*, int, ...))(path, flags, mode));
}

int openat(int dir, const char* path, int flags, ...) {
  OPEN_MODE(flags, mode);
  if (OwnPath(path) && CountAndFail(kOpen)) {
    errno = fault_errno;
    return -1;
  }
  return Opened(path, REAL(openat, int (*)(int, const char*, int, ...))(dir, path, flags, mode));
}

int openat64(int dir, const char* path, int flags, ...) {
  OPEN_MODE(flags, mode);
  if (OwnPath(path) && CountAndFail(kOpen)) {
    errno = fault_errno;
    return -1;
  }
  return Opened(path, REAL(openat64, int (*)(int, const char*, int, ...))(dir, path, flags, mode));
}

#define FAIL_IF_ASKED(fd, kind)                  \
  if (Tracked(fd) && CountAndFail(kind)) {       \
    errno = fault_errno;                         \
    return -1;                                   \
  }

ssize_t read(int fd, void* buffer, size_t count) {
  FAIL_IF_ASKED(fd, kRead);
  return REAL(read, ssize_t (*)(int, void*, size_t))(fd, buffer, count);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  FAIL_IF_ASKED(fd, kRead);
  return REAL(pread, ssize_t (*)(int, void*, size_t, off_t))(fd, buffer, count, offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
  FAIL_IF_ASKED(fd, kRead);
  return REAL(pread64, ssize_t (*)(int, void*, size_t, off_t))(fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  FAIL_IF_ASKED(fd, kWrite);
  return REAL(write, ssize_t (*)(int, const void*, size_t))(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  FAIL_IF_ASKED(fd, kWrite);
  return REAL(pwrite, ssize_t (*)(int, const void*, size_t, off_t))(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
  FAIL_IF_ASKED(fd, kWrite);
  return REAL(pwrite64, ssize_t (*)(int, const void*, size_t, off_t))(fd, buffer, count, offset);
}

int ftruncate(int fd, off_t length) {
  FAIL_IF_ASKED(fd, kFtruncate);
  return REAL(ftruncate, int (*)(int, off_t))(fd, length);
}

int ftruncate64(int fd, off_t length) {
  FAIL_IF_ASKED(fd, kFtruncate);
  return REAL(ftruncate64, int (*)(int, off_t))(fd, length);
}

int close(int fd) {
  const int counted = Tracked(fd);
  const int fail = counted && CountAndFail(kClose);
  if (counted && fd > 2) Track(fd, 0);
  const int result = REAL(close, int (*)(int))(fd);
  if (fail) {
    /* Linux releases the descriptor whatever close reports. */
    errno = fault_errno;
    return -1;
  }
  return result;
}

typedef int (*FcntlFunction)(int, int, ...);

static int Fcntl(const char* name, int fd, int command, void* argument) {
  FAIL_IF_ASKED(fd, kFcntl);
  const int result = ((FcntlFunction)Next(name))(fd, command, argument);
  if (result >= 0 && (command == F_DUPFD || command == F_DUPFD_CLOEXEC) && Tracked(fd)) {
    Track(result, 1);
  }
  return result;
}

/* Every command's third argument, an int or a pointer, passes as one word. */
int fcntl(int fd, int command, ...) {
  va_list args;
  va_start(args, command);
  void* argument = va_arg(args, void*);
  va_end(args);
  return Fcntl("fcntl", fd, command, argument);
}

int fcntl64(int fd, int command, ...) {
  va_list args;
  va_start(args, command);
  void* argument = va_arg(args, void*);
  va_end(args);
  return Fcntl("fcntl64", fd, command, argument);
}

int fstat(int fd, struct stat* status) {
  FAIL_IF_ASKED(fd, kFstat);
  return REAL(fstat, int (*)(int, struct stat*))(fd, status);
}

int fstat64(int fd, struct stat64* status) {
  FAIL_IF_ASKED(fd, kFstat);
  return REAL(fstat64, int (*)(int, struct stat64*))(fd, status);
}
