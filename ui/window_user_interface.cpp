#include "ui/window_user_interface.h"

#include <utility>

#include "platform/termination.h"

WindowUserInterface::WindowUserInterface() : WindowUserInterface(CreateConsoleUserInterface()) {}

WindowUserInterface::WindowUserInterface(std::unique_ptr<UserInterface> console)
    : console_(std::move(console)) {}

void WindowUserInterface::ShowMessage(const std::u16string& caption, const std::u16string& text) {
  if (TerminationRequested()) return console_->ShowMessage(caption, text);
  RunBox(caption, text, MessageBoxIcon::kNone);
  if (TerminationRequested()) console_->ShowMessage(caption, text);
}

void WindowUserInterface::ShowError(const std::u16string& caption, const std::u16string& text) {
  if (TerminationRequested()) return console_->ShowError(caption, text);
  RunBox(caption, text, MessageBoxIcon::kStop);
  if (TerminationRequested()) console_->ShowError(caption, text);
}
