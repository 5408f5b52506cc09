#include <windows.h>

#include <memory>

#include "ui/main_window_win32.h"
#include "ui/screen_cursor_win32.h"
#include "platform/termination.h"
#include "platform/wide_string_win32.h"
#include "ui/window_backend.h"
#include "ui/window_user_interface.h"

namespace {

class Win32UserInterface : public WindowUserInterface {
 public:
  Win32UserInterface()
      : main_window_(std::make_unique<Win32MainWindow>([this] { on_exit_click_(); },
                                                       [this] { CloseMainWindow(); })) {}

  ~Win32UserInterface() override {
    main_window_.reset();
    SetScreenCursorBusy(false);
  }

  void RunMessageLoop(const std::function<void()>& on_show,
                      const std::function<void()>& on_exit_click) override {
    on_exit_click_ = on_exit_click;
    // The show handler runs before the window is drawn: a job that ends by
    // closing the window leaves nothing on the screen.
    on_show();
    if (!close_requested_ && !TerminationRequested()) {
      main_window_->Show();
      MSG message;
      // A request to end the process posts a message to this thread, so the
      // wait ends with it.
      while (!close_requested_ && !TerminationRequested() && main_window_->Shown() &&
             GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    main_window_->Hide();
  }

  void CloseMainWindow() override { close_requested_ = true; }

  void SetBusyCursor(bool busy) override { SetScreenCursorBusy(busy); }

 private:
  // Owned by the main window once it is on screen; before that there is none
  // behind the box. A request to end the process closes it (RequestTermination).
  void RunBox(const std::u16string& caption, const std::u16string& text,
              MessageBoxIcon icon) override {
    HWND owner = main_window_->Shown() ? static_cast<HWND>(main_window_->Handle()) : nullptr;
    const UINT style = icon == MessageBoxIcon::kStop ? MB_ICONSTOP : 0;
    MessageBoxW(owner, Wide(text), Wide(caption), MB_OK | style);
  }

  std::unique_ptr<Win32MainWindow> main_window_;
  std::function<void()> on_exit_click_ = [] {};  // the button's, as RunMessageLoop has it
  bool close_requested_ = false;
};

}  // namespace

bool WindowBackendBuilt() { return true; }

std::unique_ptr<UserInterface> CreateWindowUserInterface() {
  return std::make_unique<Win32UserInterface>();
}
