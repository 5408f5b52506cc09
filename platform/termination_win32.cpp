#include <windows.h>

#include <atomic>
#include <string>

#include "platform/file.h"
#include "platform/file_calls.h"
#include "platform/file_handle_win32.h"
#include "platform/termination.h"
#include "platform/termination_record.h"

// A GUI program, as this one is, has no console and so gets no console control
// events; Windows asks it to end with WM_QUERYENDSESSION and WM_ENDSESSION,
// which the main window turns into RequestTermination. Those arrive while the
// main thread waits for messages (in a box or in the window that stays), not
// while it writes a file. The request is recorded (the main window then closes
// the box the main thread waits in), and the job fails at its next step; a
// thread of its own ends the process by force after kForcedEndDelayMs.

namespace {

// Set by the main thread while it changes the termination record; the forced
// end reads the record with the main thread stopped and this clear.
std::atomic<bool> updating{false};

HANDLE main_thread = nullptr;

// Stops the main thread where it stands outside an update of the forced
// end's data. SuspendThread only asks; GetThreadContext returns once the
// thread has stopped.
void StopMainThread() {
  for (;;) {
    SuspendThread(main_thread);
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(main_thread, &context);
    if (!updating.load()) return;
    ResumeThread(main_thread);
    Sleep(1);
  }
}

// The label file is cut to 0 bytes through this run's own handle while it
// writes the file, else opened anew by its path, which a run writing the file
// refuses: another run's whole file stays.
void EmptyForcedEndFile() {
  const int own = ForcedEndDescriptor();
  if (own != -1) {
    CutFile(own, 0);
    return;
  }
  EmptyFileUnlessHeld(ForcedEndFilePath());
}

// Ends the process by force: empties the label file, writes the request's
// line to standard error and ends with the status set.
DWORD WINAPI ForcedEndAfterDelay(void*) {
  Sleep(kForcedEndDelayMs);
  if (main_thread != nullptr) StopMainThread();
  EmptyForcedEndFile();
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  const std::string& line = ForcedEndLine();
  if (!line.empty() && error != nullptr && error != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(ForcedEndStatus()));
  return 0;
}

}  // namespace

void HoldOffForcedEnd() noexcept { updating.store(true); }

void AllowForcedEnd() noexcept { updating.store(false); }

void StartForcedEndTimer() noexcept {
  HANDLE timer = CreateThread(nullptr, 0, ForcedEndAfterDelay, nullptr, 0, nullptr);
  if (timer != nullptr) CloseHandle(timer);
}

void InstallTerminationHandlers(const std::u16string& caption, int forced_end_status) {
  // No request of its own but the program's: no names.
  PrepareTerminationRecord(caption, {}, "\r\n", forced_end_status);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread,
                  THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, 0);
}

// The client library installs no handlers of its own on Windows.
void ReinstallTerminationHandlers() {}
