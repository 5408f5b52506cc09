#pragma once

#include <string>

/// What a window form takes from the rest of the program, as a table of its
/// functions: the process's termination requests (platform/termination.h).
/// The window module gets the table through its entry point, so that it links
/// none of the program's code and the program exports nothing for it; the
/// Win32 form, linked into the program, gets the same table.
struct WindowFormServices {
  /// TerminationRequested.
  bool (*termination_requested)() noexcept;
  /// RequestTermination.
  void (*request_termination)(const std::u16string& text);
};

/// The program's own table.
WindowFormServices ProgramWindowFormServices();
