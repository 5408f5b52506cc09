#pragma once

#include <memory>
#include <string>

#include "ui/main_window.h"
#include "ui/user_interface.h"
#include "ui/window_form_services.h"

enum class MessageBoxIcon { kNone, kStop };

/// What every window form does with its main window and its boxes. The
/// message loop shows the main window once and waits while it stands. Once
/// the process is asked to end, no box waits for a user and the text goes to
/// standard error as in the console form; a request that comes while a box
/// waits closes it, and the box's text follows on standard error too, so that
/// it is not lost.
class WindowUserInterface : public UserInterface {
 public:
  /// Destroys the main window and puts the default cursor back.
  ~WindowUserInterface() override;

  void RunMessageLoop(const std::function<void()>& on_show,
                      const std::function<void()>& on_exit_click) final;
  void CloseMainWindow() final;
  void ShowMessage(const std::u16string& caption, const std::u16string& text) final;
  void ShowError(const std::u16string& caption, const std::u16string& text) final;
  void SetBusyCursor(bool busy) final;

 protected:
  /// With the console form whose texts stand in for the boxes at the end.
  WindowUserInterface(std::unique_ptr<UserInterface> console, WindowFormServices services);

  /// Makes the main window, hidden, once the form can show windows; called
  /// once, by the form's constructor. Throws as MainWindow does.
  void CreateMainWindow();
  const MainWindow& main_window() const { return *main_window_; }
  const WindowFormServices& services() const { return services_; }

  /// Shows one modal box with one OK button and returns once it is closed,
  /// by the user or by a request to end the process.
  virtual void RunBox(const std::u16string& caption, const std::u16string& text,
                      MessageBoxIcon icon) = 0;

  /// Waits for the window system's next events and handles them, waking in
  /// time to see a request to end the process; false once no more can come.
  virtual bool HandleEvents() = 0;

 private:
  std::unique_ptr<UserInterface> console_;
  WindowFormServices services_;
  std::unique_ptr<MainWindow> main_window_;
  std::function<void()> on_exit_click_ = [] {};  // the button's, as RunMessageLoop has it
  bool close_requested_ = false;
};
