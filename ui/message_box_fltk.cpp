/*
 * Lays out and runs one modal box on the FLTK toolkit. RunMessageBox converts the strings to
 * UTF-8, has WrapMessageLines break the text, sizes the box from the measured lines and then
 * handles toolkit events until the window is hidden or the process is asked to end. Measuring and
 * drawing both rely on the toolkit's current font, so the same font must be set before either, or
 * the lines would not fit the box made for them. OK, Return and the close box all end in hide(),
 * which stops the loop.
 */
#include "ui/message_box_fltk.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "text/utf.h"
#include "ui/message_box_text.h"
#include "ui/window_look_fltk.h"

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 14;
constexpr int kMaxTextWidth = 480;
// Room for the window system's buttons beside the caption in the title bar.
constexpr int kCaptionReserve = 90;
// Room for the title bar above the box.
constexpr int kTitleBarReserve = 40;

// The stop icon: a red disc with a white cross.
class StopIcon : public Fl_Widget {
 public:
  StopIcon(int x, int y) : Fl_Widget(x, y, kIconSize, kIconSize) {}

  void draw() override {
    fl_color(fl_rgb_color(0xC4, 0x2B, 0x1C));
    fl_pie(x(), y(), w(), h(), 0.0, 360.0);
    fl_color(fl_rgb_color(0x8E, 0x1A, 0x10));
    fl_arc(x(), y(), w(), h(), 0.0, 360.0);
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, 4);
    // The strokes run from offset 10 to 32 - 1 - 10 = 21, which leaves an equal rim on both sides.
    const int inset = 10;
    fl_line(x() + inset, y() + inset, x() + w() - 1 - inset, y() + h() - 1 - inset);
    fl_line(x() + w() - 1 - inset, y() + inset, x() + inset, y() + h() - 1 - inset);
    // The line style is shared by all drawing; left at 4 pixels it would thicken lines that other
    // widgets draw later.
    fl_line_style(0);
  }
};

// The text, already broken into lines. Drawn as plain text: no '@' symbols and
// no '&' shortcuts, which toolkit labels would interpret.
class MessageText : public Fl_Widget {
 public:
  MessageText(int x, int y, int w, int h, std::vector<std::string> lines, int line_height)
      : Fl_Widget(x, y, w, h), lines_(std::move(lines)), line_height_(line_height) {}

  void draw() override {
    fl_font(kFont, kFontSize);
    fl_color(FL_FOREGROUND_COLOR);
    // fl_draw places text by its baseline: with a line height of 16 and a descent of 3, the first
    // line goes at y() + 13.
    int baseline = y() + line_height_ - fl_descent();
    for (const std::string& line : lines_) {
      fl_draw(line.c_str(), static_cast<int>(line.size()), x(), baseline);
      baseline += line_height_;
    }
  }

 private:
  std::vector<std::string> lines_;
  int line_height_;
};

class MessageBoxWindow : public Fl_Double_Window {
 public:
  MessageBoxWindow(int x, int y, int w, int h, const char* caption, std::string clipboard_text)
      : Fl_Double_Window(x, y, w, h), clipboard_text_(std::move(clipboard_text)) {
    copy_label(caption);
  }

  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      const int key = Fl::event_key();
      if ((Fl::event_state() & FL_CTRL) != 0 && (key == 'c' || key == FL_Insert)) {
        Fl::copy(clipboard_text_.data(), static_cast<int>(clipboard_text_.size()), 1);
        return 1;
      }
      // Shift and the lock keys do not stop Return from closing the box; Ctrl, Alt and Meta do.
      if ((Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) == 0 &&
          (key == FL_Enter || key == FL_KP_Enter)) {
        hide();
        return 1;
      }
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  // Holds the whole text, since the drawn lines may have been cut.
  std::string clipboard_text_;
};

void HideBoxWindow(Fl_Widget* widget, void*) {
  // The close box passes the window itself, the button passes the button, whose window() is the
  // box.
  Fl_Window* window = widget->as_window() != nullptr ? widget->as_window() : widget->window();
  window->hide();
}

}  // namespace

void RunMessageBox(const std::u16string& caption, const std::u16string& text, MessageBoxIcon icon,
                   double wait_slice, bool (*termination_requested)() noexcept) {
  const std::string caption_utf8 = ToUtf8(caption);
  const std::string text_utf8 = ToUtf8(text);

  int screen_x = 0;
  int screen_y = 0;
  int screen_w = 0;
  int screen_h = 0;
  Fl::screen_work_area(screen_x, screen_y, screen_w, screen_h);

  fl_font(kFont, kFontSize);
  const bool has_icon = icon == MessageBoxIcon::kStop;
  const int text_x = kMargin + (has_icon ? kIconSize + kIconGap : 0);
  // With the icon text_x is 56, so a screen 400 wide allows 400 - 56 - 36 = 308 pixels.
  const int max_text_width =
      std::max(100, std::min(kMaxTextWidth, screen_w - text_x - 3 * kMargin));
  // Rounds a fractional width up, 99.2 to 100, while 99.0 stays 99.
  auto measure = [](std::string_view s) {
    return static_cast<int>(fl_width(s.data(), static_cast<int>(s.size())) + 0.999);
  };
  std::vector<std::string> lines = WrapMessageLines(text_utf8, max_text_width, measure);
  const int line_height = fl_height();
  // A text taller than the screen is cut, so that "OK" stays on it; Ctrl+C
  // still copies all of it.
  const int max_lines = std::max(
      1, (screen_h - kTitleBarReserve - 2 * kMargin - kButtonGap - kButtonHeight) / line_height);
  // At a screen height of 768 and a line height of 16, max_lines is 667 / 16 = 41; a text of 45
  // lines keeps 40 and ends in "...".
  if (static_cast<int>(lines.size()) > max_lines) {
    lines.resize(static_cast<size_t>(max_lines));
    lines.back() = "...";
  }
  int text_w = 0;
  for (const std::string& line : lines) text_w = std::max(text_w, measure(line));
  const int text_h = static_cast<int>(lines.size()) * line_height;
  const int content_h = std::max(text_h, has_icon ? kIconSize : 0);

  const int box_w = std::max({text_x + text_w + kMargin, kButtonWidth + 2 * kMargin,
                              measure(caption_utf8) + kCaptionReserve});
  const int box_h = kMargin + content_h + kButtonGap + kButtonHeight + kMargin;
  // Clamping at 0 keeps the left and top edges on the screen when the box is larger than it.
  const int box_x = screen_x + std::max(0, (screen_w - box_w) / 2);
  const int box_y = screen_y + std::max(0, (screen_h - box_h) / 2);

  MessageBoxWindow window(box_x, box_y, box_w, box_h, caption_utf8.c_str(),
                          MessageBoxClipboardText(caption_utf8, text_utf8));
  window.color(FL_BACKGROUND_COLOR);
  window.callback(HideBoxWindow);
  // Until end() each new widget becomes a child of the window, which deletes it when the window is
  // destroyed on return.
  if (has_icon) new StopIcon(kMargin, kMargin);
  // Centres a short text beside the icon: one line of 16 starts at 12 + (32 - 16) / 2 = 20.
  const int text_y = kMargin + (content_h - text_h) / 2;
  new MessageText(text_x, text_y, text_w, text_h, std::move(lines), line_height);
  auto* ok = new Fl_Button((box_w - kButtonWidth) / 2, box_h - kMargin - kButtonHeight,
                           kButtonWidth, kButtonHeight, "OK");
  ok->labelfont(kFont);
  ok->labelsize(kFontSize);
  ok->callback(HideBoxWindow);
  window.end();
  window.set_modal();

  window.show();
  // A busy cursor set earlier reached only the windows shown then, so this one has to be given it
  // here.
  ApplyScreenCursor(window);
  ok->take_focus();
  while (window.shown() && !termination_requested()) Fl::wait(wait_slice);
}
