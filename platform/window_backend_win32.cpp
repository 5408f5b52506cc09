#include <windows.h>

#include <memory>

#include "platform/main_window_win32.h"
#include "platform/screen_cursor_win32.h"
#include "platform/termination.h"
#include "platform/wide_string_win32.h"
#include "platform/window_backend.h"

namespace {

class Win32UserInterface : public UserInterface {
 public:
  Win32UserInterface()
      : console_(CreateConsoleUserInterface()),
        main_window_(std::make_unique<Win32MainWindow>([this] { CloseMainWindow(); })) {}

  ~Win32UserInterface() override {
    main_window_.reset();
    SetScreenCursorBusy(false);
  }

  void RunMessageLoop(const std::function<void()>& on_show) override {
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

  // Once the process is asked to end, no box waits for a user: the text goes
  // to standard error as in the console form. A request closes a waiting box.
  void ShowMessage(const std::u16string& caption, const std::u16string& text) override {
    if (TerminationRequested()) return console_->ShowMessage(caption, text);
    Box(caption, text, 0);
    if (TerminationRequested()) console_->ShowMessage(caption, text);
  }

  void ShowError(const std::u16string& caption, const std::u16string& text) override {
    if (TerminationRequested()) return console_->ShowError(caption, text);
    Box(caption, text, MB_ICONSTOP);
    if (TerminationRequested()) console_->ShowError(caption, text);
  }

  void SetBusyCursor(bool busy) override { SetScreenCursorBusy(busy); }

 private:
  // Owned by the main window once it is on screen; before that there is none
  // behind the box.
  void Box(const std::u16string& caption, const std::u16string& text, UINT icon) {
    HWND owner = main_window_->Shown() ? static_cast<HWND>(main_window_->Handle()) : nullptr;
    MessageBoxW(owner, Wide(text), Wide(caption), MB_OK | icon);
  }

  std::unique_ptr<UserInterface> console_;
  std::unique_ptr<Win32MainWindow> main_window_;
  bool close_requested_ = false;
};

}  // namespace

bool WindowBackendBuilt() { return true; }

std::unique_ptr<UserInterface> CreateWindowUserInterface() {
  return std::make_unique<Win32UserInterface>();
}
