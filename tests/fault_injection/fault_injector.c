/* A preloaded library that counts the calls made on a run's own files and
 * standard streams, makes one of them fail and names the call it failed
 * (below). It works in one of two modes, chosen by the environment:
 *
 * The program's process (the Linux program, or a Windows one's wine process):
 *   ETYKIETY_FAULT_DIR=/abs/folder/   the run's own files: every file opened at
 *                                     a path that starts with this text, every
 *                                     descriptor whose file (/proc/self/fd)
 *                                     lies there, and descriptors 0 to 2 (and
 *                                     duplicates of any of these); nothing
 *                                     else is counted, so the client library's
 *                                     socket and its own files (configuration,
 *                                     lock files) pass untouched
 *   ETYKIETY_FAULT_KIND=write         the kind of call to fail: open, read,
 *                                     write, ftruncate, close, fcntl, fstat,
 *                                     lseek
 *   ETYKIETY_FAULT_AT=N               the Nth call of that kind fails (1-based)
 *   ETYKIETY_FAULT_ERRNO=5            with this errno
 *   ETYKIETY_FAULT_REPORT=/path       at the end of the process, the counts:
 *                                     "open=N read=N ... lseek=N failed=0|1"
 *                                     and the failed call (not written by a
 *                                     process that failed nothing and met
 *                                     none of the run's files beyond the
 *                                     standard streams: another wine process
 *                                     that inherited the run's environment)
 *   ETYKIETY_FAULT_TRACE=/path        every counted call appended there
 *   ETYKIETY_FAULT_GROW="NAME BYTES"  the run's file NAME grown just before
 *                                     its second open (GrowBeforeOpen)
 *
 * A wine server shared by many runs at once (their files are opened, cut and
 * closed there, while the wine processes read and write them):
 *   ETYKIETY_FAULT_ROOT=/abs/root/    each folder ROOT/NAME/ is one run's; its
 *                                     calls are counted apart from the others'
 *   ROOT/NAME.fault                   read when a run's first file is met:
 *                                     a line "KIND N ERRNO", the call to fail
 *                                     (none fails nothing); "trace", every
 *                                     counted call appended to
 *                                     ROOT/NAME.server.trace; "grow NAME
 *                                     BYTES", as ETYKIETY_FAULT_GROW
 *   ROOT/NAME.server                  the run's counts, replaced after each
 *                                     counted call: "open=N ... failed=0|1
 *                                     [the failed call] held=K", K its files
 *                                     the server still has open
 * Wine's server opens a file at its path through the prefix's drive
 * (".../dosdevices/z:/abs/path"); drive Z: is the root folder, so the rest
 * of such a path is the file's own.
 *
 * The failed call, in a report or a trace: "file=NAME#K after=KIND", NAME
 * the file's name in the run's folder ("fdN" for a standard stream outside
 * it), K which handle on that file (each open of it is the next; in a wine
 * process, each descriptor the server sent for it), and KIND the kind of the
 * call made on that descriptor before ("-" for none).
 *
 * A failed call does nothing and returns -1, except close, which closes the
 * descriptor first as Linux always does. The kinds cover open, open64,
 * openat, openat64; read, pread, pread64; write, pwrite, pwrite64; ftruncate,
 * ftruncate64; close; fcntl, fcntl64; fstat, fstat64; lseek, lseek64; and
 * the 64-bit time forms that a 32-bit program built for them calls
 * (__fcntl_time64, __fstat64_time64). Calls that the C library makes inside
 * itself (stdio's own writes to standard error) do not pass through here.
 * Inside qemu's user-mode emulator the library stays idle: the emulated
 * program's own copy of it counts the program's calls; so it does in the
 * tests' waiter of a 32-bit program (RunsTheWaiter). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

enum Kind { kOpen, kRead, kWrite, kFtruncate, kClose, kFcntl, kFstat, kLseek, kKinds };
static const char* const kKindNames[kKinds] = {"open",  "read",  "write", "ftruncate",
                                               "close", "fcntl", "fstat", "lseek"};

/* One of a run's files, by its name in the run's folder ("fd2" for a standard
 * stream outside it), with the handles on it met so far: each open, or in a
 * wine process each descriptor the wine server sent for it, is the next. */
#define kMaxFiles 8
struct File {
  char name[64];
  unsigned handles;
};

struct Run {
  char name[256]; /* the folder's name under the root (the wine server's runs) */
  unsigned long counts[kKinds];
  int fault_kind;
  unsigned long fault_at;
  int fault_errno;
  int fault_made;
  char fault_call[128]; /* the failed call: "file=etykiety.csv#2 after=fstat" */
  long held;            /* its descriptors open in this process */
  int own_file_met;     /* a call on the run's own files, beyond the standard streams */
  struct File files[kMaxFiles];
  int file_count;
  int trace;          /* every counted call is written to the run's trace */
  char grow_name[64]; /* the file to grow before its second open (GrowBeforeOpen) */
  unsigned long grow_bytes;
};

#define kMaxDescriptor 65536
#define kMaxRuns 4096
/* Per descriptor: 0 not known yet, -1 no run's, K the file of run K - 1. */
static short owner[kMaxDescriptor];
/* Per descriptor of a run: its file's place in the run's files + 1 (0 not
 * known yet), and which handle on that file it is. */
static signed char file_of[kMaxDescriptor];
static unsigned short handle_of[kMaxDescriptor];
/* Per descriptor: the kind of the last call counted on it + 1, 0 for none. */
static signed char last_kind_of[kMaxDescriptor];
static struct Run runs[kMaxRuns];
static int run_count;
enum Mode { kUnset, kBusy, kIdle, kProcess, kServer };
static int mode = kUnset;
static char folder[4096]; /* the process's run's folder, or the server's root */
static size_t folder_length;
static char report[4096];
static int reported;
static char trace_path[4096]; /* a program's process's trace (Trace) */

static void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

#define REAL(name, type) ((type)Next(#name))

/* The C library's own calls, uncounted: for the injector's own files. */
static int RealOpen(const char* path, int flags, mode_t mode) {
  return REAL(open, int (*)(const char*, int, ...))(path, flags, mode);
}
static ssize_t RealWrite(int fd, const void* data, size_t size) {
  return REAL(write, ssize_t(*)(int, const void*, size_t))(fd, data, size);
}
static int RealClose(int fd) { return REAL(close, int (*)(int))(fd); }

static int KindNamed(const char* name) {
  for (int k = 0; name != NULL && k < kKinds; ++k) {
    if (strcmp(name, kKindNames[k]) == 0) return k;
  }
  return -1;
}

static int InsideEmulator(void) {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length <= 0) return 0;
  exe[length] = '\0';
  const char* base = strrchr(exe, '/');
  return strncmp(base != NULL ? base + 1 : exe, "qemu-", 5) == 0;
}

/* A wine process of the tests' waiter (tests/wait_for_exit_code.cpp), which
 * starts each 32-bit program and shares its standard streams and environment:
 * its own looks at those streams are no call of the program's, and its report
 * would replace the program's, being written last. */
static int RunsTheWaiter(void) {
  char line[8192];
  const int fd = (int)syscall(SYS_openat, AT_FDCWD, "/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const ssize_t length = (ssize_t)syscall(SYS_read, fd, line, sizeof line - 1);
  syscall(SYS_close, fd);
  if (length <= 0) return 0;
  line[length] = '\0';
  /* The loader's path, then the Windows program's: wine's first two words. */
  const char* word = line;
  for (int k = 0; k < 2 && word < line + length; ++k, word += strlen(word) + 1) {
    const size_t size = strlen(word);
    static const char kWaiter[] = "wait_for_exit_code.exe";
    if (size >= sizeof kWaiter - 1 && strcmp(word + size - (sizeof kWaiter - 1), kWaiter) == 0) {
      return 1;
    }
  }
  return 0;
}

/* "NAME BYTES": the run's file to grow, and by how much. */
static void ParseGrow(struct Run* run, const char* text) {
  const char* space = strchr(text, ' ');
  if (space == NULL || (size_t)(space - text) >= sizeof run->grow_name) return;
  memcpy(run->grow_name, text, (size_t)(space - text));
  run->grow_name[space - text] = '\0';
  run->grow_bytes = strtoul(space + 1, NULL, 10);
}

static int ConfiguredMode(void) {
  const char* dir = getenv("ETYKIETY_FAULT_DIR");
  const char* root = getenv("ETYKIETY_FAULT_ROOT");
  const char* chosen = dir != NULL && *dir != '\0' ? dir : root;
  if (chosen == NULL || *chosen == '\0' || strlen(chosen) >= sizeof folder || InsideEmulator() ||
      (chosen == dir && RunsTheWaiter())) {
    return kIdle;
  }
  strcpy(folder, chosen);
  folder_length = strlen(folder);
  if (chosen == root) return kServer;
  struct Run* run = &runs[run_count++];
  run->fault_kind = KindNamed(getenv("ETYKIETY_FAULT_KIND"));
  const char* at = getenv("ETYKIETY_FAULT_AT");
  run->fault_at = at != NULL ? strtoul(at, NULL, 10) : 0;
  const char* number = getenv("ETYKIETY_FAULT_ERRNO");
  run->fault_errno = number != NULL ? atoi(number) : EIO;
  const char* to = getenv("ETYKIETY_FAULT_REPORT");
  if (to != NULL && strlen(to) < sizeof report) strcpy(report, to);
  const char* trace = getenv("ETYKIETY_FAULT_TRACE");
  if (trace != NULL && *trace != '\0' && strlen(trace) < sizeof trace_path) {
    strcpy(trace_path, trace);
    run->trace = 1;
  }
  const char* grow = getenv("ETYKIETY_FAULT_GROW");
  if (grow != NULL) ParseGrow(run, grow);
  for (int fd = 0; fd <= 2; ++fd) owner[fd] = 1;
  return kProcess;
}

/* The mode, settled by the first call of any thread. */
static int Mode(void) {
  int seen = __atomic_load_n(&mode, __ATOMIC_ACQUIRE);
  if (seen > kBusy) return seen;
  int unset = kUnset;
  if (__atomic_compare_exchange_n(&mode, &unset, kBusy, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
    __atomic_store_n(&mode, ConfiguredMode(), __ATOMIC_RELEASE);
  }
  while ((seen = __atomic_load_n(&mode, __ATOMIC_ACQUIRE)) == kBusy) {
  }
  return seen;
}

static size_t AppendNumber(char* text, size_t used, unsigned long long value) {
  char digits[32];
  int count = 0;
  do {
    digits[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) text[used++] = digits[--count];
  return used;
}

static size_t AppendText(char* text, size_t used, const char* part) {
  const size_t length = strlen(part);
  memcpy(text + used, part, length);
  return used + length;
}

/* Replaces the file at `path` with `length` bytes of `text`, by the real calls. */
static void WriteWhole(const char* path, const char* text, size_t length) {
  const int fd = RealOpen(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (RealWrite(fd, text, length) < 0) {
    /* nothing to be done: the sweep then finds no report */
  }
  RealClose(fd);
}

static size_t CountsText(const struct Run* run, char* text) {
  size_t used = 0;
  for (int k = 0; k < kKinds; ++k) {
    used = AppendText(text, used, kKindNames[k]);
    text[used++] = '=';
    used = AppendNumber(text, used, run->counts[k]);
    text[used++] = ' ';
  }
  if (!run->fault_made) return AppendText(text, used, "failed=0");
  used = AppendText(text, used, "failed=1 ");
  return AppendText(text, used, run->fault_call);
}

/* Written beside and renamed into place, so that a reader never meets it
 * half written. */
static void ReportServerRun(const struct Run* run) {
  char text[512];
  size_t used = CountsText(run, text);
  used = AppendText(text, used, " held=");
  used = AppendNumber(text, used, run->held > 0 ? (unsigned long)run->held : 0);
  text[used++] = '\n';
  char path[4096 + 300];
  size_t length = AppendText(path, 0, folder);
  length = AppendText(path, length, run->name);
  length = AppendText(path, length, ".server");
  path[length] = '\0';
  char written[sizeof path + 8];
  memcpy(written, path, length);
  memcpy(written + length, ".new", 5);
  WriteWhole(written, text, used);
  rename(written, path);
}

static void Report(void) {
  if (mode != kProcess || report[0] == '\0' || reported) return;
  const struct Run* run = &runs[0];
  /* Another wine process that inherited the run's environment and standard
   * streams (one that wine starts for itself under load) meets only those,
   * and ending after the program would replace its report. */
  if (!run->own_file_met && !run->fault_made) return;
  reported = 1;
  char text[512];
  size_t used = CountsText(run, text);
  text[used++] = '\n';
  WriteWhole(report, text, used);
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

/* The wine server's run of the folder NAME, met for the first time: its
 * fault from ROOT/NAME.fault. */
static int AddServerRun(const char* name, size_t length) {
  if (run_count == kMaxRuns || length >= sizeof runs[0].name) return -1;
  struct Run* run = &runs[run_count];
  memcpy(run->name, name, length);
  run->name[length] = '\0';
  run->fault_kind = -1;
  char path[4096 + 300];
  size_t used = AppendText(path, 0, folder);
  used = AppendText(path, used, run->name);
  used = AppendText(path, used, ".fault");
  path[used] = '\0';
  int (*real_open)(const char*, int, ...) = REAL(open, int (*)(const char*, int, ...));
  ssize_t (*real_read)(int, void*, size_t) = REAL(read, ssize_t(*)(int, void*, size_t));
  int (*real_close)(int) = REAL(close, int (*)(int));
  const int fd = real_open(path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char text[256];
    const ssize_t got = real_read(fd, text, sizeof text - 1);
    real_close(fd);
    if (got > 0) {
      text[got] = '\0';
      char* lines = text;
      for (char* line; (line = strsep(&lines, "\n")) != NULL;) {
        if (strcmp(line, "trace") == 0) {
          run->trace = 1;
          continue;
        }
        if (strncmp(line, "grow ", 5) == 0) {
          ParseGrow(run, line + 5);
          continue;
        }
        char* rest = line;
        const char* kind = strsep(&rest, " ");
        const char* at = strsep(&rest, " ");
        const char* number = strsep(&rest, " ");
        if (KindNamed(kind) < 0) continue;
        run->fault_kind = KindNamed(kind);
        run->fault_at = at != NULL ? strtoul(at, NULL, 10) : 0;
        run->fault_errno = number != NULL ? atoi(number) : EIO;
      }
    }
  }
  return run_count++;
}

/* The run whose file `path` names, or -1; `*name` its name in the run's
 * folder. */
static int RunOfPath(const char* path, const char** name) {
  const int current = Mode();
  if (path == NULL || (current != kProcess && current != kServer)) return -1;
  const char* drive_z = strstr(path, "/dosdevices/z:/");
  if (drive_z != NULL) path = drive_z + strlen("/dosdevices/z:");
  if (strncmp(path, folder, folder_length) != 0) return -1;
  *name = path + folder_length;
  if (current == kProcess) return 0;
  /* The wine server is single-threaded: its table needs no lock. */
  const char* run_name = path + folder_length;
  const char* end = strchr(run_name, '/');
  if (end == NULL || end == run_name) return -1;
  *name = end + 1;
  const size_t length = (size_t)(end - run_name);
  for (int r = 0; r < run_count; ++r) {
    if (strncmp(runs[r].name, run_name, length) == 0 && runs[r].name[length] == '\0') return r;
  }
  return AddServerRun(run_name, length);
}

/* Guards the runs' file tables against a wine process's other threads. */
static int files_lock;

/* The next handle on the run's file `name`: its place in the run's files + 1
 * (0 when there is no room), and in `*handle` which handle on it it is. */
static int NextHandle(int run, const char* name, unsigned* handle) {
  *handle = 0;
  if (run < 0) return 0;
  struct Run* owner_run = &runs[run];
  while (__atomic_exchange_n(&files_lock, 1, __ATOMIC_ACQUIRE)) {
  }
  int slot = 0;
  for (int f = 0; f < owner_run->file_count && slot == 0; ++f) {
    if (strcmp(owner_run->files[f].name, name) == 0) slot = f + 1;
  }
  if (slot == 0 && owner_run->file_count < kMaxFiles &&
      strlen(name) < sizeof owner_run->files[0].name) {
    strcpy(owner_run->files[owner_run->file_count].name, name);
    slot = ++owner_run->file_count;
  }
  if (slot != 0) *handle = ++owner_run->files[slot - 1].handles;
  __atomic_store_n(&files_lock, 0, __ATOMIC_RELEASE);
  return slot;
}

static void SetHandle(int fd, int slot, unsigned handle) {
  if (fd < 0 || fd >= kMaxDescriptor) return;
  file_of[fd] = (signed char)slot;
  handle_of[fd] = (unsigned short)handle;
  last_kind_of[fd] = 0;
}

static void Held(int run, long change) {
  if (run < 0) return;
  __atomic_add_fetch(&runs[run].held, change, __ATOMIC_SEQ_CST);
  if (mode == kServer) ReportServerRun(&runs[run]);
}

static void Own(int fd, int run) {
  if (fd >= 0 && fd < kMaxDescriptor) owner[fd] = (short)(run >= 0 ? run + 1 : -1);
}

static void Forget(int fd) {
  if (fd >= 0 && fd < kMaxDescriptor) {
    owner[fd] = 0;
    SetHandle(fd, 0, 0);
  }
}

static ssize_t PathOfDescriptor(int fd, char* path, size_t size) {
  char link[64] = "/proc/self/fd/";
  const size_t used = AppendNumber(link, strlen(link), (unsigned long)fd);
  link[used] = '\0';
  const ssize_t length = readlink(link, path, size - 1);
  if (length > 0) path[length] = '\0';
  return length;
}

/* The run whose file the descriptor has open, or -1. A descriptor that came
 * from elsewhere (a wine process receives its files from the wine server
 * over a socket) is known by the path of its file, as the next handle on it. */
static int RunOfDescriptor(int fd) {
  const int current = Mode();
  if ((current != kProcess && current != kServer) || fd < 0 || fd >= kMaxDescriptor) return -1;
  const short known = owner[fd];
  if (known != 0) return known > 0 ? known - 1 : -1;
  char path[4096];
  if (PathOfDescriptor(fd, path, sizeof path) <= 0) return -1;
  const char* name = NULL;
  const int run = RunOfPath(path, &name);
  Own(fd, run);
  if (run >= 0) {
    unsigned handle;
    const int slot = NextHandle(run, name, &handle);
    SetHandle(fd, slot, handle);
    Held(run, 1);
  }
  return run;
}

/* A run's descriptor whose file is not known yet (descriptors 0 to 2, counted
 * as the run's from the start): its file, or "fdN" outside the folder. */
static void KnowFile(int fd, int run) {
  if (run < 0 || fd < 0 || fd >= kMaxDescriptor || file_of[fd] != 0) return;
  char path[4096];
  const char* name = NULL;
  if (PathOfDescriptor(fd, path, sizeof path) <= 0 || RunOfPath(path, &name) != run) {
    char standard[16] = "fd";
    standard[AppendNumber(standard, 2, (unsigned long)fd)] = '\0';
    strcpy(path, standard);
    name = path;
  }
  unsigned handle;
  const int slot = NextHandle(run, name, &handle);
  SetHandle(fd, slot, handle);
}

/* A call on the Kth handle on the run's file in slot `slot` - 1, as the
 * report names it: "file=NAME#K after=KIND", KIND that of the call made on
 * the descriptor before ("-" for none, and for an open). */
static void DescribeCall(const struct Run* run, int slot, unsigned handle, int last_kind,
                         char* text, size_t size) {
  const char* name = slot > 0 ? run->files[slot - 1].name : "?";
  if (strlen(name) + 60 > size) name = "?";
  size_t used = AppendText(text, 0, "file=");
  used = AppendText(text, used, name);
  text[used++] = '#';
  used = AppendNumber(text, used, handle);
  used = AppendText(text, used, " after=");
  used = AppendText(text, used, last_kind >= 0 ? kKindNames[last_kind] : "-");
  text[used] = '\0';
}

/* With ETYKIETY_FAULT_TRACE (a program's process) or a "trace" line in its
 * fault file (the wine server's run), every counted call is appended to the
 * run's trace: "NANOSECONDS KIND file=... after=..." as the report
 * names a call, and " failed" for the one that failed; the clock is the same
 * in every process, so that the traces of a wine process and of its wine
 * server merge into one order. */
static void Trace(const struct Run* run, enum Kind kind, const char* what, int failed) {
  if (!run->trace) return;
  char path[4096 + 300];
  if (mode == kServer) {
    size_t used = AppendText(path, 0, folder);
    used = AppendText(path, used, run->name);
    used = AppendText(path, used, ".server.trace");
    path[used] = '\0';
  } else {
    strcpy(path, trace_path);
  }
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[256];
  size_t used = AppendNumber(
      line, 0, (unsigned long long)now.tv_sec * 1000000000ull + (unsigned long long)now.tv_nsec);
  line[used++] = ' ';
  used = AppendText(line, used, kKindNames[kind]);
  line[used++] = ' ';
  used = AppendText(line, used, what);
  if (failed) used = AppendText(line, used, " failed");
  line[used++] = '\n';
  const int fd = RealOpen(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (RealWrite(fd, line, used) < 0) {
    /* the trace is an aid: a line lost shows as a gap */
  }
  RealClose(fd);
}

/* Counts a call of the kind on the run's handle; true when this one is to
 * fail, whose handle the report then names. */
static int CountAndFail(int run, enum Kind kind, int slot, unsigned handle, int last_kind) {
  if (run < 0) return 0;
  struct Run* counted = &runs[run];
  const unsigned long n = __atomic_add_fetch(&counted->counts[kind], 1, __ATOMIC_SEQ_CST);
  const int fail = (int)kind == counted->fault_kind && n == counted->fault_at;
  char what[sizeof counted->fault_call];
  DescribeCall(counted, slot, handle, last_kind, what, sizeof what);
  if (fail) {
    strcpy(counted->fault_call, what);
    counted->fault_made = 1;
  }
  Trace(counted, kind, what, fail);
  if (mode == kServer) ReportServerRun(counted);
  return fail;
}

static int CountAndFailOn(int fd, int run, enum Kind kind) {
  if (run < 0) return 0;
  KnowFile(fd, run);
  if (fd > 2) runs[run].own_file_met = 1;
  const int last_kind = last_kind_of[fd] - 1;
  last_kind_of[fd] = (signed char)(kind + 1);
  return CountAndFail(run, kind, file_of[fd], handle_of[fd], last_kind);
}

#define OPEN_MODE(flags, mode)           \
  mode_t mode = 0;                       \
  if ((flags) & (O_CREAT | O_TMPFILE)) { \
    va_list args;                        \
    va_start(args, flags);               \
    mode = (mode_t)va_arg(args, int);    \
    va_end(args);                        \
  }

static int Opened(int run, int slot, unsigned handle, int fd) {
  if (fd >= 0) {
    Own(fd, run);
    if (run >= 0) SetHandle(fd, slot, handle);
    Held(run, 1);
  }
  return fd;
}

/* With ETYKIETY_FAULT_GROW="NAME BYTES" (a program's process) or a line
 * "grow NAME BYTES" in its fault file (the wine server's run), just before
 * the second open of the run's file NAME, BYTES bytes are appended to that
 * file through the real calls, uncounted: another run's longer first copy,
 * written after this run's first copy and before its save. */
static void GrowBeforeOpen(int run, int slot, unsigned handle) {
  if (run < 0 || slot <= 0 || handle != 2) return;
  const struct Run* growing = &runs[run];
  if (growing->grow_bytes == 0 || strcmp(growing->files[slot - 1].name, growing->grow_name) != 0) {
    return;
  }
  char path[4096 + 300 + 64];
  size_t used = AppendText(path, 0, folder);
  if (mode == kServer) {
    used = AppendText(path, used, growing->name);
    path[used++] = '/';
  }
  used = AppendText(path, used, growing->grow_name);
  path[used] = '\0';
  const int fd = RealOpen(path, O_WRONLY | O_APPEND | O_CLOEXEC, 0);
  if (fd < 0) return;
  static const char kLine[] = "another run's longer first copy\r\n";
  for (unsigned long left = growing->grow_bytes; left > 0;) {
    const size_t part = left < sizeof kLine - 1 ? left : sizeof kLine - 1;
    if (RealWrite(fd, kLine, part) != (ssize_t)part) break;
    left -= part;
  }
  RealClose(fd);
}

/* Each open of a run's file, failed or not, is the next handle on it. */
#define OPEN_FAILING_IF_ASKED(path)                               \
  const char* name = NULL;                                        \
  const int run = RunOfPath(path, &name);                         \
  unsigned handle = 0;                                            \
  const int slot = run >= 0 ? NextHandle(run, name, &handle) : 0; \
  GrowBeforeOpen(run, slot, handle);                              \
  if (run >= 0) runs[run].own_file_met = 1;                       \
  if (CountAndFail(run, kOpen, slot, handle, -1)) {               \
    errno = runs[run].fault_errno;                                \
    return -1;                                                    \
  }

int open(const char* path, int flags, ...) {
  OPEN_MODE(flags, file_mode);
  OPEN_FAILING_IF_ASKED(path);
  return Opened(run, slot, handle,
                REAL(open, int (*)(const char*, int, ...))(path, flags, file_mode));
}

int open64(const char* path, int flags, ...) {
  OPEN_MODE(flags, file_mode);
  OPEN_FAILING_IF_ASKED(path);
  return Opened(run, slot, handle,
                REAL(open64, int (*)(const char*, int, ...))(path, flags, file_mode));
}

int openat(int dir, const char* path, int flags, ...) {
  OPEN_MODE(flags, file_mode);
  OPEN_FAILING_IF_ASKED(path);
  return Opened(run, slot, handle,
                REAL(openat, int (*)(int, const char*, int, ...))(dir, path, flags, file_mode));
}

int openat64(int dir, const char* path, int flags, ...) {
  OPEN_MODE(flags, file_mode);
  OPEN_FAILING_IF_ASKED(path);
  return Opened(run, slot, handle,
                REAL(openat64, int (*)(int, const char*, int, ...))(dir, path, flags, file_mode));
}

#define FAIL_IF_ASKED(fd, kind)          \
  {                                      \
    const int run = RunOfDescriptor(fd); \
    if (CountAndFailOn(fd, run, kind)) { \
      errno = runs[run].fault_errno;     \
      return -1;                         \
    }                                    \
  }

ssize_t read(int fd, void* buffer, size_t count) {
  FAIL_IF_ASKED(fd, kRead);
  return REAL(read, ssize_t(*)(int, void*, size_t))(fd, buffer, count);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  FAIL_IF_ASKED(fd, kRead);
  return REAL(pread, ssize_t(*)(int, void*, size_t, off_t))(fd, buffer, count, offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset) {
  FAIL_IF_ASKED(fd, kRead);
  return REAL(pread64, ssize_t(*)(int, void*, size_t, off64_t))(fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  FAIL_IF_ASKED(fd, kWrite);
  return REAL(write, ssize_t(*)(int, const void*, size_t))(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  FAIL_IF_ASKED(fd, kWrite);
  return REAL(pwrite, ssize_t(*)(int, const void*, size_t, off_t))(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
  FAIL_IF_ASKED(fd, kWrite);
  return REAL(pwrite64, ssize_t(*)(int, const void*, size_t, off64_t))(fd, buffer, count, offset);
}

int ftruncate(int fd, off_t length) {
  FAIL_IF_ASKED(fd, kFtruncate);
  return REAL(ftruncate, int (*)(int, off_t))(fd, length);
}

int ftruncate64(int fd, off64_t length) {
  FAIL_IF_ASKED(fd, kFtruncate);
  return REAL(ftruncate64, int (*)(int, off64_t))(fd, length);
}

off_t lseek(int fd, off_t offset, int whence) {
  FAIL_IF_ASKED(fd, kLseek);
  return REAL(lseek, off_t(*)(int, off_t, int))(fd, offset, whence);
}

off64_t lseek64(int fd, off64_t offset, int whence) {
  FAIL_IF_ASKED(fd, kLseek);
  return REAL(lseek64, off64_t(*)(int, off64_t, int))(fd, offset, whence);
}

int close(int fd) {
  const int run = RunOfDescriptor(fd);
  const int fail = CountAndFailOn(fd, run, kClose);
  const int standard = mode == kProcess && fd <= 2;
  if (!standard) Forget(fd);
  const int result = REAL(close, int (*)(int))(fd);
  if (!standard) Held(run, -1);
  if (fail) {
    /* Linux releases the descriptor whatever close reports. */
    errno = runs[run].fault_errno;
    return -1;
  }
  return result;
}

/* A new descriptor for the file of `fd`: the same run's and handle, or none's. */
static int Duplicated(int fd, int result) {
  if (result >= 0) {
    const int run = RunOfDescriptor(fd);
    KnowFile(fd, run);
    Own(result, run);
    if (run >= 0 && fd < kMaxDescriptor) SetHandle(result, file_of[fd], handle_of[fd]);
    Held(run, 1);
  }
  return result;
}

int dup(int fd) { return Duplicated(fd, REAL(dup, int (*)(int))(fd)); }

int dup2(int fd, int target) {
  const int replaced = fd != target ? RunOfDescriptor(target) : -1;
  const int result = REAL(dup2, int (*)(int, int))(fd, target);
  if (result < 0 || fd == target) return result;
  Held(replaced, -1);
  Forget(target);
  return Duplicated(fd, result);
}

int dup3(int fd, int target, int flags) {
  const int replaced = RunOfDescriptor(target);
  const int result = REAL(dup3, int (*)(int, int, int))(fd, target, flags);
  if (result < 0) return result;
  Held(replaced, -1);
  Forget(target);
  return Duplicated(fd, result);
}

/* Descriptors that arrive over a socket are known by their files' paths. */
static ssize_t Received(struct msghdr* message, ssize_t result) {
  if (result < 0 || message == NULL) return result;
  for (struct cmsghdr* part = CMSG_FIRSTHDR(message); part != NULL;
       part = CMSG_NXTHDR(message, part)) {
    if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) continue;
    const size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int fd;
      memcpy(&fd, CMSG_DATA(part) + i * sizeof(int), sizeof fd);
      Forget(fd);
    }
  }
  return result;
}

ssize_t recvmsg(int fd, struct msghdr* message, int flags) {
  return Received(message, REAL(recvmsg, ssize_t(*)(int, struct msghdr*, int))(fd, message, flags));
}

/* The 32-bit C library's name of it for programs built with 64-bit times. */
ssize_t __recvmsg64(int fd, struct msghdr* message, int flags) {
  return Received(message,
                  REAL(__recvmsg64, ssize_t(*)(int, struct msghdr*, int))(fd, message, flags));
}

typedef int (*FcntlFunction)(int, int, ...);

static int Fcntl(const char* name, int fd, int command, void* argument) {
  FAIL_IF_ASKED(fd, kFcntl);
  const int result = ((FcntlFunction)Next(name))(fd, command, argument);
  if (command == F_DUPFD || command == F_DUPFD_CLOEXEC) return Duplicated(fd, result);
  return result;
}

/* Every command's third argument, an int or a pointer, passes as one word. */
#define FCNTL_FORM(name)                        \
  int name(int fd, int command, ...) {          \
    va_list args;                               \
    va_start(args, command);                    \
    void* argument = va_arg(args, void*);       \
    va_end(args);                               \
    return Fcntl(#name, fd, command, argument); \
  }

FCNTL_FORM(fcntl)
FCNTL_FORM(fcntl64)
FCNTL_FORM(__fcntl_time64)

int fstat(int fd, struct stat* status) {
  FAIL_IF_ASKED(fd, kFstat);
  return REAL(fstat, int (*)(int, struct stat*))(fd, status);
}

int fstat64(int fd, struct stat64* status) {
  FAIL_IF_ASKED(fd, kFstat);
  return REAL(fstat64, int (*)(int, struct stat64*))(fd, status);
}

int __fstat64_time64(int fd, void* status) {
  FAIL_IF_ASKED(fd, kFstat);
  return REAL(__fstat64_time64, int (*)(int, void*))(fd, status);
}
