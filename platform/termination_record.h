#pragma once

#include <span>
#include <string>

// Between the portable termination.cpp, which keeps the record of a request
// to end the process (the first one wins, its text, the line a forced end
// writes, the label file it empties, the status it exits with), and each
// system's form, which receives requests and ends the process by force.

/// The request value of the program's own request (RequestTermination); a
/// form's own requests (signals) are 1, 2, ... in the order of its names.
inline constexpr int kProgramRequest = -1;

/// Prepares what the record gives a forced end: the caption of its lines, the
/// text "Interrupted by <name>." and line of each of the form's own requests,
/// `line_end` after each line, and the status it exits with until
/// SetForcedEndStatus. Called once, by InstallTerminationHandlers.
void PrepareTerminationRecord(const std::u16string& caption,
                              std::span<const char16_t* const> request_names, const char* line_end,
                              int forced_end_status);

/// Records `request` when no request has come before; true then. Safe in a
/// signal handler.
bool ClaimTerminationRequest(int request) noexcept;

/// The line a forced end writes to standard error: the first request's,
/// nothing before one or once the job's failure has been shown. Safe in a
/// signal handler, with the main thread held off its updates.
const std::string& ForcedEndLine() noexcept;

/// The label file a forced end empties by its path, as set last (empty for
/// none): as UTF-16, and as the bytes of the POSIX name.
const std::u16string& ForcedEndFilePath() noexcept;
const std::string& ForcedEndFileBytes() noexcept;
/// The descriptor (handle) set last, -1 for none.
int ForcedEndDescriptor() noexcept;

// Given by each form: system calls only.

/// Keep the forced end from running while the calling (main) thread changes
/// the record, and let it run again. Not nested.
void HoldOffForcedEnd() noexcept;
void AllowForcedEnd() noexcept;
/// Starts the time the process has to end in order after the first request
/// (kForcedEndDelayMs); safe in a signal handler.
void StartForcedEndTimer() noexcept;
