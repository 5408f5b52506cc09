#pragma once

#include <functional>
#include <memory>

/// The main window as the window system shows it: caption "Etykiety", the
/// band along the top with the button "Wyjscie", laid out as
/// main_window_layout.h says, placed where the window system places new
/// windows. Nothing else of it is ever shown: the label file's lines and the
/// label query exist only as the label job's data. Each window form has its own
/// (main_window_fltk.cpp, main_window_win32.cpp).
///
/// Owns its windows and what they are drawn with; created hidden. A click on
/// "Wyjscie" calls on_exit_click, the close box and the window menu's Close
/// call on_close_request, and nothing else.
class MainWindow {
 public:
  /// Throws Failure with the system's text when the window cannot be created.
  MainWindow(std::function<void()> on_exit_click, std::function<void()> on_close_request);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  /// Maps the window; on Windows as the starting program asked (normally as it is).
  void Show();
  void Hide();
  bool Shown() const;

  /// The window as the toolkit knows it (an HWND, an Fl_Window*), for the
  /// boxes it owns once it is shown.
  void* Handle() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
