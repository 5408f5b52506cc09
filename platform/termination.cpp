#include "platform/termination.h"

#include <atomic>

#include "text/failure.h"

// What both systems' forms share; each has its own way of receiving a request
// and of ending the process by force.

namespace {

// Lock-free, so that the forced end may read it wherever it interrupts.
std::atomic<int> forced_end_status{2};
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<bool> failure_shown{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void ThrowIfTerminationRequested() {
  if (TerminationRequested()) throw Failure(TerminationText());
}

void NoteFailureShown() noexcept { failure_shown.store(true); }

bool FailureShown() noexcept { return failure_shown.load(); }

void SetForcedEndStatus(int status) noexcept { forced_end_status.store(status); }

int ForcedEndStatus() noexcept { return forced_end_status.load(); }
