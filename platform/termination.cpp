/*
 * Keeps one process-wide request to end, along with the texts that tell of it.
 * PrepareTerminationRecord builds the lines of the numbered requests ahead of time and must come
 * before them, since LineOf uses the stored caption and line end. The first claimed request wins;
 * RequestTermination makes one with its own text and starts the timer. Ordinary code stops through
 * ThrowIfTerminationRequested, while the forced end's getters hand over prepared strings without
 * building any.
 */
#include "platform/termination.h"

#include <atomic>
#include <vector>

#include "platform/forced_end_file.h"
#include "platform/termination_record.h"
#include "text/error_line.h"
#include "text/failure.h"
#include "text/utf.h"

namespace {

// Lock-free, so that the forced end may read them wherever it interrupts.
std::atomic<int> request{0};
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> forced_end_status{0};
std::atomic<bool> failure_shown{false};
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<int> forced_end_descriptor{-1};

// What the forced end reads, prepared outside it: a thread stopped inside
// the heap would hold its lock. Changed only while the forced end is held
// off.
std::u16string caption_text;
std::string line_end_text;
std::vector<std::u16string> form_request_texts;
std::vector<std::string> form_request_lines;
std::u16string program_text;
std::string program_line;
std::u16string forced_end_path;
std::string forced_end_bytes;
const std::string no_line;

// As a scope guard it allows the forced end again on every way out, also when an allocation
// throws.
class ForcedEndHeldOff {
 public:
  ForcedEndHeldOff() { HoldOffForcedEnd(); }
  ~ForcedEndHeldOff() { AllowForcedEnd(); }
  ForcedEndHeldOff(const ForcedEndHeldOff&) = delete;
  ForcedEndHeldOff& operator=(const ForcedEndHeldOff&) = delete;
};

std::string LineOf(const std::u16string& text) {
  return ToUtf8(ErrorLine(caption_text, text)) + line_end_text;
}

// Form requests count from 1: with three names prepared, values 1 to 3 qualify and map to indexes
// 0 to 2.
bool IsFormRequest(int value) {
  return value > 0 && static_cast<size_t>(value) <= form_request_texts.size();
}

}  // namespace

void PrepareTerminationRecord(const std::u16string& caption,
                              std::span<const char16_t* const> request_names, const char* line_end,
                              int status) {
  ForcedEndHeldOff held_off;
  // Both are set before the loop because LineOf reads them.
  caption_text = caption;
  line_end_text = line_end;
  form_request_texts.clear();
  form_request_lines.clear();
  for (const char16_t* name : request_names) {
    form_request_texts.push_back(std::u16string(u"Interrupted by ") + name + u".");
    form_request_lines.push_back(LineOf(form_request_texts.back()));
  }
  forced_end_status.store(status);
}

bool ClaimTerminationRequest(int value) noexcept {
  int none = 0;
  // Zero stands for no request, so value must be nonzero. Once 2 is claimed, a claim of 1 returns
  // false and 2 stays.
  return request.compare_exchange_strong(none, value);
}

const std::string& ForcedEndLine() noexcept {
  // Nothing more once the job has told its failure.
  if (FailureShown()) return no_line;
  const int value = request.load();
  if (value == kProgramRequest) return program_line;
  if (IsFormRequest(value)) return form_request_lines[static_cast<size_t>(value) - 1];
  return no_line;
}

const std::u16string& ForcedEndFilePath() noexcept { return forced_end_path; }
const std::string& ForcedEndFileBytes() noexcept { return forced_end_bytes; }
int ForcedEndDescriptor() noexcept { return forced_end_descriptor.load(); }

bool TerminationRequested() noexcept { return request.load(std::memory_order_relaxed) != 0; }

std::u16string TerminationText() {
  const int value = request.load();
  if (value == kProgramRequest) return program_text;
  if (IsFormRequest(value)) return form_request_texts[static_cast<size_t>(value) - 1];
  return u"";
}

void ThrowIfTerminationRequested() {
  if (TerminationRequested()) throw Failure(TerminationText());
}

void RequestTermination(const std::u16string& text) {
  if (TerminationRequested()) return;
  {
    ForcedEndHeldOff held_off;
    program_text = text;
    program_line = LineOf(text);
  }
  // The texts are stored before the request is published, so a reader that sees kProgramRequest
  // finds them ready. Losing the claim to another request starts no timer here.
  if (ClaimTerminationRequest(kProgramRequest)) StartForcedEndTimer();
}

void SetForcedEndFile(const std::u16string& path) {
  // The file's name as OutputFile opens it, bytes outside UTF-8 kept.
  std::u16string units = path;
  std::string bytes = ToUtf8KeepingBytes(path);
  // Declared last and so destroyed first: the conversion above and the freeing of the old strings
  // both happen outside the hold, which covers just the swaps.
  ForcedEndHeldOff held_off;
  forced_end_path.swap(units);
  forced_end_bytes.swap(bytes);
}

void SetForcedEndDescriptor(int fd) noexcept { forced_end_descriptor.store(fd); }

void NoteFailureShown() noexcept { failure_shown.store(true); }

bool FailureShown() noexcept { return failure_shown.load(); }

void SetForcedEndStatus(int status) noexcept { forced_end_status.store(status); }

int ForcedEndStatus() noexcept { return forced_end_status.load(); }
