#include <windows.h>

#include <atomic>
#include <iterator>
#include <string>

#include "platform/file.h"
#include "platform/file_handle_win32.h"
#include "platform/file_calls.h"
#include "platform/forced_end_file.h"
#include "platform/termination.h"
#include "text/error_line.h"
#include "text/utf.h"

// A GUI program, as this one is, has no console and so gets no console control
// events; Windows asks it to end with WM_QUERYENDSESSION and WM_ENDSESSION,
// which the main window turns into RequestTermination. Those arrive while the
// main thread waits for messages (in a box or in the window that stays), not
// while it writes a file. The request is recorded (the main window then closes
// the box the main thread waits in), and the job fails at its next step; a
// thread of its own ends the process by force after kForcedEndDelayMs.

namespace {

std::atomic<bool> requested{false};

// Written by the main thread only, while `updating` is set; the forced end
// reads them with the main thread stopped and `updating` clear. Everything
// the forced end needs is made here beforehand: a thread stopped inside the
// heap would hold its lock.
std::atomic<bool> updating{false};
std::u16string caption_text;
std::u16string request_text;
std::string request_line;  // "<caption>: error: <text>" CR LF, UTF-8
std::u16string forced_end_file;
// The label file's handle while this run has it open, else -1.
std::atomic<int> forced_end_handle{-1};

HANDLE main_thread = nullptr;

class Updating {
 public:
  Updating() { updating.store(true); }
  ~Updating() { updating.store(false); }
  Updating(const Updating&) = delete;
  Updating& operator=(const Updating&) = delete;
};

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
  const int own = forced_end_handle.load();
  if (own != -1) {
    CutFile(own, 0);
    return;
  }
  EmptyFileUnlessHeld(forced_end_file);
}

// Ends the process by force: empties the label file, writes the request's
// line to standard error and ends with the status set.
DWORD WINAPI ForcedEndAfterDelay(void*) {
  Sleep(kForcedEndDelayMs);
  if (main_thread != nullptr) StopMainThread();
  EmptyForcedEndFile();
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  // Nothing more once the job has told its failure.
  if (!FailureShown() && error != nullptr && error != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(error, request_line.data(), static_cast<DWORD>(request_line.size()), &written,
              nullptr);
  }
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(ForcedEndStatus()));
  return 0;
}

}  // namespace

void InstallTerminationHandlers(const std::u16string& caption) {
  {
    Updating guard;
    caption_text = caption;
  }
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread,
                  THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, 0);
}

// The client library installs no handlers of its own on Windows.
void ReinstallTerminationHandlers() {}

bool TerminationRequested() noexcept { return requested.load(); }

std::u16string TerminationText() { return TerminationRequested() ? request_text : u""; }

void RequestTermination(const std::u16string& text) {
  if (TerminationRequested()) return;
  {
    Updating guard;
    request_text = text;
    request_line = ToUtf8(ErrorLine(caption_text, text)) + "\r\n";
  }
  requested.store(true);
  HANDLE timer = CreateThread(nullptr, 0, ForcedEndAfterDelay, nullptr, 0, nullptr);
  if (timer != nullptr) CloseHandle(timer);
}

void SetForcedEndFile(const std::u16string& path) {
  Updating guard;
  forced_end_file = path;
}

void SetForcedEndDescriptor(int fd) noexcept { forced_end_handle.store(fd); }
