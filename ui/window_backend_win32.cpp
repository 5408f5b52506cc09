#include <windows.h>

#include <memory>

#include "platform/wide_string_win32.h"
#include "ui/window_backend.h"
#include "ui/window_user_interface.h"

namespace {

class Win32UserInterface : public WindowUserInterface {
 public:
  Win32UserInterface()
      : WindowUserInterface(CreateConsoleUserInterface(), ProgramWindowFormServices()) {
    CreateMainWindow();
  }

 private:
  // Owned by the main window once it is on screen; before that there is none
  // behind the box. A request to end the process closes it (RequestTermination).
  void RunBox(const std::u16string& caption, const std::u16string& text,
              MessageBoxIcon icon) override {
    HWND owner = main_window().Shown() ? static_cast<HWND>(main_window().Handle()) : nullptr;
    const UINT style = icon == MessageBoxIcon::kStop ? MB_ICONSTOP : 0;
    MessageBoxW(owner, Wide(text), Wide(caption), MB_OK | style);
  }

  // A request to end the process posts a message to this thread, so the wait
  // ends with it.
  bool HandleEvents() override {
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) return false;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
  }
};

}  // namespace

bool WindowBackendBuilt() { return true; }

std::unique_ptr<UserInterface> CreateWindowUserInterface() {
  return std::make_unique<Win32UserInterface>();
}
