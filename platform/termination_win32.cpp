#include <windows.h>

#include <atomic>
#include <iterator>
#include <string>

#include "platform/failure.h"
#include "platform/termination.h"
#include "platform/utf.h"
#include "platform/wide_string_win32.h"

// Windows asks a program to end in two ways. A console process gets console
// control events on a thread the system starts for them (Ctrl+C, Ctrl+Break,
// the console closed, log-off, shut-down). A GUI program, as this one is, gets
// WM_QUERYENDSESSION and WM_ENDSESSION in its window procedure when the
// session ends; the main window turns those into RequestTermination. Either
// way the request is recorded, every box the main thread waits in is closed
// and its message wait woken, and the job fails at its next step.

namespace {

struct ConsoleEvent {
  DWORD type;
  const char16_t* name;
};
constexpr ConsoleEvent kConsoleEvents[] = {
    {CTRL_C_EVENT, u"Ctrl+C"},
    {CTRL_BREAK_EVENT, u"Ctrl+Break"},
    {CTRL_CLOSE_EVENT, u"the console's closing"},
    {CTRL_LOGOFF_EVENT, u"the user's logging off"},
    {CTRL_SHUTDOWN_EVENT, u"the system's shutting down"},
};

// The request's value: 0 none, 1 + the index of a console event, or the
// program's own.
constexpr int kProgramRequest = static_cast<int>(std::size(kConsoleEvents)) + 1;

std::atomic<int> request{0};
std::atomic<int> forced_end_status{2};

// Written by the main thread only, while `updating` is set; the forced end
// reads them with the main thread suspended and `updating` clear.
std::atomic<bool> updating{false};
std::u16string caption_text;
std::u16string program_text;
std::u16string forced_end_file;

DWORD main_thread_id = 0;
HANDLE main_thread = nullptr;

class Updating {
 public:
  Updating() { updating.store(true); }
  ~Updating() { updating.store(false); }
  Updating(const Updating&) = delete;
  Updating& operator=(const Updating&) = delete;
};

std::u16string RequestText(int value) {
  if (value == kProgramRequest) return program_text;
  if (value >= 1 && value <= static_cast<int>(std::size(kConsoleEvents))) {
    return std::u16string(u"Interrupted by ") + kConsoleEvents[value - 1].name + u".";
  }
  return u"";
}

// A box with one OK ends as if OK were pressed.
BOOL CALLBACK CloseBox(HWND window, LPARAM) {
  wchar_t name[16] = {};
  if (GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 &&
      std::wstring_view(name) == L"#32770") {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  return TRUE;
}

// Ends the process by force, from a thread of its own: the main thread is
// stopped first, so that nothing writes to the file being emptied.
void ForcedEnd() {
  if (main_thread != nullptr && GetCurrentThreadId() != main_thread_id) {
    while (true) {
      SuspendThread(main_thread);
      if (!updating.load()) break;
      ResumeThread(main_thread);
      Sleep(1);
    }
  }
  // Requests arrive while the main thread waits for messages, not while it
  // writes the label file, so the file is closed by now and can be opened.
  if (!forced_end_file.empty()) {
    HANDLE file = CreateFileW(Wide(forced_end_file), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error != nullptr && error != INVALID_HANDLE_VALUE) {
    const std::string line = ToUtf8(caption_text + u": error: " + RequestText(request.load()) +
                                    u"\r\n");
    DWORD written = 0;
    WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(forced_end_status.load()));
}

DWORD WINAPI ForcedEndAfterDelay(void*) {
  Sleep(kForcedEndDelayMs);
  ForcedEnd();
  return 0;
}

// Records the first request, makes the main thread stop waiting, and starts
// the time it has to end in order.
void Claim(int value) {
  int none = 0;
  if (!request.compare_exchange_strong(none, value)) return;
  if (main_thread_id != 0) {
    EnumThreadWindows(main_thread_id, CloseBox, 0);
    PostThreadMessageW(main_thread_id, WM_NULL, 0, 0);
  }
  HANDLE timer = CreateThread(nullptr, 0, ForcedEndAfterDelay, nullptr, 0, nullptr);
  if (timer != nullptr) CloseHandle(timer);
}

BOOL WINAPI OnConsoleEvent(DWORD type) {
  for (size_t i = 0; i < std::size(kConsoleEvents); ++i) {
    if (kConsoleEvents[i].type == type) {
      Claim(static_cast<int>(i) + 1);
      // The system ends the process when this returns for the last three:
      // give the orderly end its time first.
      if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) Sleep(kForcedEndDelayMs + 100);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

void InstallTerminationHandlers(const std::u16string& caption) {
  {
    Updating guard;
    caption_text = caption;
  }
  main_thread_id = GetCurrentThreadId();
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread,
                  THREAD_SUSPEND_RESUME, FALSE, 0);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

// The client library installs no handlers of its own on Windows.
void ReinstallTerminationHandlers() {}

bool TerminationRequested() noexcept { return request.load() != 0; }

std::u16string TerminationText() { return RequestText(request.load()); }

void ThrowIfTerminationRequested() {
  if (TerminationRequested()) throw Failure(TerminationText());
}

void RequestTermination(const std::u16string& text) {
  if (TerminationRequested()) return;
  {
    Updating guard;
    program_text = text;
  }
  Claim(kProgramRequest);
}

void SetForcedEndStatus(int status) noexcept { forced_end_status.store(status); }

void SetForcedEndFile(const std::u16string& path) {
  Updating guard;
  forced_end_file = path;
}
