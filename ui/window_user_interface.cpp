/*
 * Runs the toolkit-independent part of a window form: derived classes supply RunBox and
 * HandleEvents, which the boxes and the loop here call. Closing only sets a flag, which the loop
 * tests with the termination request before each wait.
 */
#include "ui/window_user_interface.h"

#include <utility>

#include "ui/screen_cursor.h"

WindowUserInterface::WindowUserInterface(std::unique_ptr<UserInterface> console,
                                         WindowFormServices services)
    : console_(std::move(console)), services_(services) {}

WindowUserInterface::~WindowUserInterface() {
  // Reset before the members are destroyed: on_exit_click_, declared later, would otherwise go
  // first while the window's handler still refers to it.
  main_window_.reset();
  SetScreenCursorBusy(false);
}

void WindowUserInterface::CreateMainWindow() {
  // The handler looks up on_exit_click_ at each click, so RunMessageLoop can set it later.
  main_window_ =
      std::make_unique<MainWindow>([this] { on_exit_click_(); }, [this] { CloseMainWindow(); });
}

void WindowUserInterface::RunMessageLoop(const std::function<void()>& on_show,
                                         const std::function<void()>& on_exit_click) {
  on_exit_click_ = on_exit_click;
  // The show handler runs before the window is drawn: a job that ends by
  // closing the window leaves nothing on the screen.
  on_show();
  if (!close_requested_ && !services_.termination_requested()) {
    main_window_->Show();
    while (!close_requested_ && !services_.termination_requested() && main_window_->Shown() &&
           HandleEvents()) {
    }
  }
  main_window_->Hide();
}

void WindowUserInterface::CloseMainWindow() { close_requested_ = true; }

void WindowUserInterface::ShowMessage(const std::u16string& caption, const std::u16string& text) {
  if (services_.termination_requested()) return console_->ShowMessage(caption, text);
  RunBox(caption, text, MessageBoxIcon::kNone);
  if (services_.termination_requested()) console_->ShowMessage(caption, text);
}

void WindowUserInterface::ShowError(const std::u16string& caption, const std::u16string& text) {
  // Returning here keeps the text from being printed again by the test after RunBox.
  if (services_.termination_requested()) return console_->ShowError(caption, text);
  RunBox(caption, text, MessageBoxIcon::kStop);
  if (services_.termination_requested()) console_->ShowError(caption, text);
}

void WindowUserInterface::SetBusyCursor(bool busy) { SetScreenCursorBusy(busy); }
