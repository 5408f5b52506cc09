#include "ui/window_user_interface.h"

#include "platform/termination.h"

WindowUserInterface::WindowUserInterface() : console_(CreateConsoleUserInterface()) {}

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
