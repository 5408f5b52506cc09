#pragma once

#include <functional>
#include <memory>
#include <string>

/// The user-interface layer: the one main window, its message loop, the modal
/// message boxes and the screen cursor. A backend (console or window) is chosen
/// once at start-up; the rest of the program sees only this interface.
class UserInterface {
 public:
  virtual ~UserInterface() = default;

  /// Runs the message loop: shows the main window once, calling on_show before
  /// the window is drawn, and returns when a close request of the main window
  /// ends the loop. A click on the window's button "Wyjscie" calls
  /// on_exit_click (which closes the window in its turn); the close box and
  /// the window menu ask to close at once. The console backend returns once
  /// on_show is done.
  virtual void RunMessageLoop(const std::function<void()>& on_show,
                              const std::function<void()>& on_exit_click) = 0;

  /// Asks the message loop to end; a second request changes nothing.
  virtual void CloseMainWindow() = 0;

  /// A modal box with no icon and one "OK" button.
  virtual void ShowMessage(const std::u16string& caption, const std::u16string& text) = 0;

  /// A modal box with a stop icon and one "OK" button.
  virtual void ShowError(const std::u16string& caption, const std::u16string& text) = 0;

  /// The busy cursor (the SQL-wait cursor) on every window, or the default one.
  virtual void SetBusyCursor(bool busy) = 0;

  /// Looks, without handling any window message, whether the connection to
  /// the display still stands; once it is gone, the process is asked to end
  /// (RequestTermination). Cheap enough for every thousandth row of an
  /// export. Without a display there is nothing to look at.
  virtual void CheckDisplayConnection() {}
};

/// The console backend: messages go to standard error, nothing waits for a user.
std::unique_ptr<UserInterface> CreateConsoleUserInterface();

/// Chooses the backend from the setting ETYKIETY_UI ("window" or "console") or,
/// without it, by whether a display is available. Throws Failure when the window
/// backend is asked for and cannot be had.
std::unique_ptr<UserInterface> CreateUserInterface();
