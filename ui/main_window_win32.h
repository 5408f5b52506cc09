#pragma once

#include <functional>
#include <memory>

/// The main window fmDrukEtykZlec as Windows shows it: caption "Etykiety",
/// client area 624 x 222 in the button face colour, the band Panel1 along the
/// top (41 high) with the button "Wyjscie" (75 x 25 at 536, 9), Tahoma with a
/// character height of 11 pixels, its own task-bar entry with the program's
/// icon, placed where Windows places new windows. Those are the sizes at 96
/// DPI: every one is scaled to the DPI of the window's screen, and follows it
/// to a screen of another DPI. The hidden members have no window of their own here:
/// nothing ever shows them, so they exist only as the program's data.
///
/// Owns its windows and its font; created hidden. A click on "Wyjscie" calls
/// on_exit_click, the close box and the system menu's Close call
/// on_close_request, and nothing else.
class Win32MainWindow {
 public:
  /// Throws Failure with the system's text when the window cannot be created.
  Win32MainWindow(std::function<void()> on_exit_click, std::function<void()> on_close_request);
  ~Win32MainWindow();
  Win32MainWindow(const Win32MainWindow&) = delete;
  Win32MainWindow& operator=(const Win32MainWindow&) = delete;

  /// Shows the window as the starting program asked (normally as it is).
  void Show();
  void Hide();
  bool Shown() const;

  /// The window's handle (an HWND), for the boxes it owns once it is shown.
  void* Handle() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
