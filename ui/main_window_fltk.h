#pragma once

#include <functional>
#include <memory>

class Fl_Double_Window;

/// The main window fmDrukEtykZlec as the window system shows it: caption
/// "Etykiety", client area 624 x 222, the band Panel1 along the top with the
/// button "Wyjscie". The hidden members (Panel2 with the memos, Panel3 with
/// BitBtn2, the grid) have no window of their own here: nothing ever shows
/// them, so they exist only as the program's data.
///
/// Owns its toolkit window; created hidden. A click on "Wyjscie" calls
/// on_exit_click, the close box and the window menu call on_close_request, and
/// nothing else.
class FltkMainWindow {
 public:
  FltkMainWindow(std::function<void()> on_exit_click, std::function<void()> on_close_request);
  ~FltkMainWindow();
  FltkMainWindow(const FltkMainWindow&) = delete;
  FltkMainWindow& operator=(const FltkMainWindow&) = delete;

  /// Maps the window where the window system places it.
  void Show();
  void Hide();
  bool Shown() const;

 private:
  std::unique_ptr<Fl_Double_Window> window_;
  std::function<void()> on_exit_click_;
  std::function<void()> on_close_request_;
};
