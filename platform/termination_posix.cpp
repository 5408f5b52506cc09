#include "platform/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <string>

#include "platform/file_posix.h"
#include "platform/termination_record.h"

namespace {

// The requests from outside, and their names: request i + 1 is signal i.
constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr const char16_t* kTerminationSignalNames[] = {u"SIGTERM", u"SIGINT", u"SIGHUP"};
static_assert(std::size(kTerminationSignals) == std::size(kTerminationSignalNames));

// The forced end is a timer signal sent to the main thread alone, so that it
// never runs beside the main thread's own writes to the file it empties.
constexpr int kForcedEndSignal = SIGALRM;

bool installed = false;
bool ignored_at_start[std::size(kTerminationSignals)] = {};

timer_t forced_end_timer;
bool forced_end_timer_made = false;

// The thread's mask before HoldOffForcedEnd.
thread_local sigset_t mask_before_hold_off;

void WriteAll(int fd, const std::string& bytes) {
  const char* at = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += n;
    left -= static_cast<size_t>(n);
  }
}

void OnTerminationSignal(int number) {
  const int saved_errno = errno;
  for (size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    if (kTerminationSignals[i] == number && ClaimTerminationRequest(static_cast<int>(i) + 1)) {
      StartForcedEndTimer();
    }
  }
  errno = saved_errno;
}

// The label file is cut to 0 bytes when its lock can be had: through this
// run's own descriptor while it writes the file, else opened anew. Another run
// that holds it is writing a whole file of its own there, which stays.
void EmptyForcedEndFile() {
  const int own = ForcedEndDescriptor();
  if (own >= 0) {
    if (TryLockExclusively(own)) CutFile(own, 0);
    return;
  }
  const std::string& path = ForcedEndFileBytes();
  if (path.empty()) return;
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  if (TryLockExclusively(fd)) CutFile(fd, 0);
  close(fd);
}

// Only async-signal-safe calls: open, fcntl, ftruncate, write, _exit.
void EndByForce(int) {
  EmptyForcedEndFile();
  WriteAll(STDERR_FILENO, ForcedEndLine());
  _exit(ForcedEndStatus());
}

void MakeForcedEndTimer() {
  struct sigaction action {};
  action.sa_handler = EndByForce;
  sigemptyset(&action.sa_mask);
  if (sigaction(kForcedEndSignal, &action, nullptr) != 0) return;
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = kForcedEndSignal;
  event._sigev_un._tid = gettid();  // sigev_notify_thread_id, which this glibc does not name
  forced_end_timer_made = timer_create(CLOCK_MONOTONIC, &event, &forced_end_timer) == 0;
}

}  // namespace

void HoldOffForcedEnd() noexcept {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, kForcedEndSignal);
  pthread_sigmask(SIG_BLOCK, &set, &mask_before_hold_off);
}

void AllowForcedEnd() noexcept { pthread_sigmask(SIG_SETMASK, &mask_before_hold_off, nullptr); }

// Async-signal-safe: a timer's setting alone.
void StartForcedEndTimer() noexcept {
  if (!forced_end_timer_made) return;
  itimerspec when{};
  when.it_value.tv_nsec = static_cast<long>(kForcedEndDelayMs) * 1000000L;
  timer_settime(forced_end_timer, 0, &when, nullptr);
}

void InstallTerminationHandlers(const std::u16string& caption, int forced_end_status) {
  PrepareTerminationRecord(caption, kTerminationSignalNames, "\n", forced_end_status);
  MakeForcedEndTimer();

  for (size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    struct sigaction old {};
    sigaction(kTerminationSignals[i], nullptr, &old);
    // A signal the caller has ignored (nohup, a background job of a script)
    // stays ignored.
    ignored_at_start[i] = old.sa_handler == SIG_IGN;
  }
  installed = true;
  ReinstallTerminationHandlers();
}

void ReinstallTerminationHandlers() {
  if (!installed) return;
  for (size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = ignored_at_start[i] ? SIG_IGN : OnTerminationSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(kTerminationSignals[i], &action, nullptr);
  }
}
