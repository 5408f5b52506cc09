#include "platform/file_wait.h"

#include <algorithm>
#include <thread>

#include "platform/termination.h"

namespace {

using std::chrono::microseconds;

std::chrono::milliseconds wait_limit = kFileWaitLimit;

// Another run holds a scratch file for some microseconds, so the first tries
// come soon; a program that holds a file for long is asked ten times a second
// at least, and a request to end is seen within 10 ms.
constexpr microseconds kFirstPause{100};
constexpr microseconds kLongestPause{10000};

}  // namespace

void SetFileWaitLimit(std::chrono::milliseconds limit) { wait_limit = limit; }

bool RetryWhileHeld(const std::function<bool()>& try_once) {
  const auto deadline = std::chrono::steady_clock::now() + wait_limit;
  microseconds pause = kFirstPause;
  for (;;) {
    ThrowIfTerminationRequested();
    if (try_once()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
}
