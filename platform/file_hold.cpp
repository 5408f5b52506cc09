#include "platform/file_hold.h"

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

#include "platform/full_path.h"
#include "platform/termination.h"
#include "text/failure.h"

namespace {

using std::chrono::microseconds;

std::chrono::milliseconds wait_limit = kFileWaitLimit;

// Another run holds a scratch file for the system calls of a batch of values,
// some tens of microseconds: a waiter that is on a processor when it is let go
// takes it at once, so the first tries have only a yield between them, which
// keeps the waiter behind the runs that have work, the holder among them. The
// sleeps after them (0.1 ms, doubling up to 1 ms) ask a program that holds a
// file for long a thousand times a second at most, and see a request to end
// within a millisecond or so. Every other hand-over tried was slower with 100
// runs on one scratch file: see "Tried and left" in docs/performance.md.
constexpr int kTriesWithYield = 200;
constexpr microseconds kFirstPause{100};
constexpr microseconds kLongestPause{1000};

// A run holds one output file at a time (the first copy, then the saved
// label file); a file past the room is only waited for as any other.
struct HeldEntry {
  int file = -1;
  int holds = 0;
};
thread_local std::array<HeldEntry, 8> held{};

}  // namespace

void SetFileWaitLimit(std::chrono::milliseconds limit) { wait_limit = limit; }

bool RetryWhileHeld(const std::function<bool()>& try_once) {
  const auto deadline = std::chrono::steady_clock::now() + wait_limit;
  ThrowIfTerminationRequested();
  for (int i = 0; i < kTriesWithYield; ++i) {
    std::this_thread::yield();
    if (try_once()) return true;
  }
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

void TakeFile(const std::u16string& path, const std::function<FileError()>& try_take,
              const std::function<bool()>& held_by_this_thread) {
  FileError error = try_take();
  if (IsHeldElsewhere(error)) {
    const bool taken = !held_by_this_thread() && RetryWhileHeld([&] {
      error = try_take();
      return !IsHeldElsewhere(error);
    });
    if (!taken) error = InUseError();
  }
  if (error != 0) ThrowCannotCreateFile(path, error);
}

void ThrowCannotCreateFile(const std::u16string& path, FileError error) {
  std::u16string message(u"Cannot create file \"");
  message.append(FullPath(path)).append(u"\". ").append(FileErrorText(error));
  throw Failure(std::move(message));
}

void RememberHeldFile(int file) noexcept {
  HeldEntry* free_entry = nullptr;
  for (HeldEntry& entry : held) {
    if (entry.holds > 0 && entry.file == file) {
      ++entry.holds;
      return;
    }
    if (entry.holds == 0 && free_entry == nullptr) free_entry = &entry;
  }
  if (free_entry != nullptr) *free_entry = HeldEntry{file, 1};
}

void ForgetHeldFile(int file) noexcept {
  for (HeldEntry& entry : held) {
    if (entry.holds > 0 && entry.file == file) {
      --entry.holds;
      return;
    }
  }
}

bool IsHeldByThisThread(FileIdentity identity) noexcept {
  for (const HeldEntry& entry : held) {
    FileIdentity of_entry;
    if (entry.holds > 0 && IdentityOfOpenFile(entry.file, of_entry) && of_entry == identity) {
      return true;
    }
  }
  return false;
}
