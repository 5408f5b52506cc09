#pragma once

#include <string>

/// Requests from outside to end the process (SIGTERM, SIGINT, SIGHUP), and the
/// program's own (the display is gone). A request does not end the process on
/// the spot: it is recorded, every waiting window gives way, and the job fails
/// at its next step, so that the process ends in order. Should that take
/// longer than kForcedEndDelayMs, the process is ended by force: the label file
/// is emptied (as OutputFile asks, OnForcedEnd in file.h), the request's text
/// goes to standard error, and the process exits with the status set by
/// SetForcedEndStatus. Only the first request counts. The record of the
/// request is kept in portable code (termination.cpp); each system's form
/// receives requests and ends the process.

/// How long the program has to end in order after a request.
inline constexpr int kForcedEndDelayMs = 500;

/// Installs the handlers; called once, first thing. `caption` heads
/// the line a forced end writes ("<caption>: error: <text>");
/// `forced_end_status` is the status a forced end exits with until
/// SetForcedEndStatus changes it.
void InstallTerminationHandlers(const std::u16string& caption, int forced_end_status);

/// Puts the handlers back where a library has put its own over them: the
/// Firebird client does, for SIGINT and SIGTERM, at its first call (the
/// attach). Its handlers end the connections from a thread of their own, and
/// not every time; the job's own way is the one that always holds. Does
/// nothing in a process that has not installed them.
void ReinstallTerminationHandlers();

/// True once a request has come.
bool TerminationRequested() noexcept;

/// The text of the request ("Interrupted by SIGTERM."); empty before one.
std::u16string TerminationText();

/// Throws Failure with the request's text once a request has come.
void ThrowIfTerminationRequested();

/// Records the program's own request, with the text the job's failure shows.
void RequestTermination(const std::u16string& text);

/// Records that the job's failure has been shown (standard error has its
/// text, or a box took it): a forced end after that writes no line of its
/// own, so that a failure is told once even when the process takes longer
/// than kForcedEndDelayMs to end after telling it.
void NoteFailureShown() noexcept;
/// Whether NoteFailureShown has been called; safe in a signal handler.
bool FailureShown() noexcept;

/// The status a forced end exits with from now on: a forced end that comes
/// after the job has completed ends the process as completed.
void SetForcedEndStatus(int status) noexcept;
/// The status set last; safe in a signal handler.
int ForcedEndStatus() noexcept;
