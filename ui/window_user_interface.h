#pragma once

#include <memory>
#include <string>

#include "ui/user_interface.h"

enum class MessageBoxIcon { kNone, kStop };

/// What every window form does with its boxes: once the process is asked to
/// end, no box waits for a user and the text goes to standard error as in the
/// console form; a request that comes while a box waits closes it, and the
/// box's text follows on standard error too, so that it is not lost.
class WindowUserInterface : public UserInterface {
 public:
  void ShowMessage(const std::u16string& caption, const std::u16string& text) final;
  void ShowError(const std::u16string& caption, const std::u16string& text) final;

 protected:
  WindowUserInterface();
  /// With the console form whose texts stand in for the boxes at the end.
  explicit WindowUserInterface(std::unique_ptr<UserInterface> console);

  /// Shows one modal box with one OK button and returns once it is closed,
  /// by the user or by a request to end the process.
  virtual void RunBox(const std::u16string& caption, const std::u16string& text,
                      MessageBoxIcon icon) = 0;

 private:
  std::unique_ptr<UserInterface> console_;
};
