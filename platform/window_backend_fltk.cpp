#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <memory>

#include "platform/failure.h"
#include "platform/main_window_fltk.h"
#include "platform/message_box_fltk.h"
#include "platform/screen_cursor_fltk.h"
#include "platform/utf.h"
#include "platform/window_backend.h"

namespace {

// Opens the display for the toolkit; a display that cannot be opened is a
// failure the caller reports, not the toolkit's own exit.
void OpenDisplay() {
  if (fl_display != nullptr) return;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = XDisplayName(nullptr);
    throw Failure(u"Cannot open the display \"" + FromUtf8(name != nullptr ? name : "") + u"\"");
  }
  fl_open_display(display);
}

class FltkUserInterface : public UserInterface {
 public:
  FltkUserInterface() {
    OpenDisplay();
    Fl_Window::default_xclass("etykiety");
    main_window_ = std::make_unique<FltkMainWindow>([this] { CloseMainWindow(); });
  }

  ~FltkUserInterface() override {
    main_window_.reset();
    SetScreenCursorBusy(false);
  }

  void RunMessageLoop(const std::function<void()>& on_show) override {
    // The show handler runs before the window is drawn: a job that ends by
    // closing the window leaves nothing on the screen.
    on_show();
    if (!close_requested_) {
      main_window_->Show();
      while (!close_requested_ && main_window_->Shown()) Fl::wait();
    }
    main_window_->Hide();
    Fl::flush();
  }

  void CloseMainWindow() override { close_requested_ = true; }

  void ShowMessage(const std::u16string& caption, const std::u16string& text) override {
    RunMessageBox(caption, text, MessageBoxIcon::kNone);
  }

  void ShowError(const std::u16string& caption, const std::u16string& text) override {
    RunMessageBox(caption, text, MessageBoxIcon::kStop);
  }

  void SetBusyCursor(bool busy) override { SetScreenCursorBusy(busy); }

 private:
  std::unique_ptr<FltkMainWindow> main_window_;
  bool close_requested_ = false;
};

}  // namespace

bool WindowBackendBuilt() { return true; }

std::unique_ptr<UserInterface> CreateWindowUserInterface() {
  return std::make_unique<FltkUserInterface>();
}
