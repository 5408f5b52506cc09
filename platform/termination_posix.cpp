#include "platform/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/file_posix.h"
#include "platform/forced_end_file.h"
#include "text/error_line.h"
#include "text/utf.h"

namespace {

struct TerminationSignal {
  int number;
  const char16_t* name;
};
constexpr TerminationSignal kTerminationSignals[] = {
    {SIGTERM, u"SIGTERM"}, {SIGINT, u"SIGINT"}, {SIGHUP, u"SIGHUP"}};

// The forced end is a timer signal sent to the main thread alone, so that it
// never runs beside the main thread's own writes to the file it empties.
constexpr int kForcedEndSignal = SIGALRM;

// The request's value besides the signal numbers.
constexpr int kProgramRequest = -1;

// The first request. Lock-free, so handlers may use it.
std::atomic<int> request{0};
static_assert(std::atomic<int>::is_always_lock_free);

// What the forced end writes and empties, prepared outside any handler. The
// main thread changes them only with the forced end's signal blocked.
std::u16string caption_text;
std::string signal_lines[std::size(kTerminationSignals)];
std::string program_line;
std::u16string program_text;
std::string forced_end_file;
// The label file's descriptor while this run has it open, else -1.
std::atomic<int> forced_end_descriptor{-1};

bool installed = false;
bool ignored_at_start[std::size(kTerminationSignals)] = {};

timer_t forced_end_timer;
bool forced_end_timer_made = false;

std::u16string SignalText(const TerminationSignal& signal) {
  return std::u16string(u"Interrupted by ") + signal.name + u".";
}

std::string ForcedEndLine(const std::u16string& text) {
  return ToUtf8(ErrorLine(caption_text, text)) + '\n';
}

// Blocks the forced end on this thread while it lives.
class ForcedEndBlocked {
 public:
  ForcedEndBlocked() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, kForcedEndSignal);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~ForcedEndBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  ForcedEndBlocked(const ForcedEndBlocked&) = delete;
  ForcedEndBlocked& operator=(const ForcedEndBlocked&) = delete;

 private:
  sigset_t old_;
};

// Async-signal-safe: a timer's setting alone.
void StartForcedEndTimer() {
  if (!forced_end_timer_made) return;
  itimerspec when{};
  when.it_value.tv_nsec = static_cast<long>(kForcedEndDelayMs) * 1000000L;
  timer_settime(forced_end_timer, 0, &when, nullptr);
}

// Records the first request and starts the time it has to end in order.
void Claim(int value) {
  int none = 0;
  if (request.compare_exchange_strong(none, value)) StartForcedEndTimer();
}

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
  Claim(number);
  errno = saved_errno;
}

// The label file is cut to 0 bytes when its lock can be had: through this
// run's own descriptor while it writes the file, else opened anew. Another run
// that holds it is writing a whole file of its own there, which stays.
void EmptyForcedEndFile() {
  const int own = forced_end_descriptor.load();
  if (own >= 0) {
    if (TryLockExclusively(own)) CutFile(own, 0);
    return;
  }
  if (forced_end_file.empty()) return;
  const int fd = open(forced_end_file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  if (TryLockExclusively(fd)) CutFile(fd, 0);
  close(fd);
}

// Only async-signal-safe calls: open, fcntl, ftruncate, write, _exit.
void EndByForce(int) {
  EmptyForcedEndFile();
  const int value = request.load();
  if (FailureShown()) {
    // The job has told its failure already.
  } else if (value == kProgramRequest) {
    WriteAll(STDERR_FILENO, program_line);
  } else {
    for (size_t i = 0; i < std::size(kTerminationSignals); ++i) {
      if (kTerminationSignals[i].number == value) WriteAll(STDERR_FILENO, signal_lines[i]);
    }
  }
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

void InstallTerminationHandlers(const std::u16string& caption) {
  {
    ForcedEndBlocked blocked;
    caption_text = caption;
    for (size_t i = 0; i < std::size(kTerminationSignals); ++i) {
      signal_lines[i] = ForcedEndLine(SignalText(kTerminationSignals[i]));
    }
  }
  MakeForcedEndTimer();

  for (size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    struct sigaction old {};
    sigaction(kTerminationSignals[i].number, nullptr, &old);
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
    sigaction(kTerminationSignals[i].number, &action, nullptr);
  }
}

bool TerminationRequested() noexcept { return request.load(std::memory_order_relaxed) != 0; }

std::u16string TerminationText() {
  const int value = request.load();
  if (value == kProgramRequest) return program_text;
  for (const TerminationSignal& signal : kTerminationSignals) {
    if (signal.number == value) return SignalText(signal);
  }
  return u"";
}

void RequestTermination(const std::u16string& text) {
  if (TerminationRequested()) return;
  {
    ForcedEndBlocked blocked;
    program_text = text;
    program_line = ForcedEndLine(text);
  }
  Claim(kProgramRequest);
}

void SetForcedEndFile(const std::u16string& path) {
  // The file's name as OutputFile opens it, bytes outside UTF-8 kept.
  std::string bytes = ToUtf8KeepingBytes(path);
  ForcedEndBlocked blocked;
  forced_end_file.swap(bytes);
}

void SetForcedEndDescriptor(int fd) noexcept { forced_end_descriptor.store(fd); }
