#include "ui/main_window_fltk.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include <utility>

#include "ui/screen_cursor_fltk.h"
#include "ui/window_font_fltk.h"

namespace {

// The form's design, in pixels at 96 dpi.
constexpr int kClientWidth = 624;
constexpr int kClientHeight = 222;
constexpr int kPanel1Height = 41;
constexpr int kBitBtn1X = 536;
constexpr int kBitBtn1Y = 9;
constexpr int kBitBtn1Width = 75;
constexpr int kBitBtn1Height = 25;

void CallHandler(Fl_Widget*, void* data) {
  // Escape reaches a window's callback as well; the form has no cancel button,
  // so Escape closes nothing.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  (*static_cast<std::function<void()>*>(data))();
}

}  // namespace

FltkMainWindow::FltkMainWindow(std::function<void()> on_exit_click,
                               std::function<void()> on_close_request)
    : on_exit_click_(std::move(on_exit_click)), on_close_request_(std::move(on_close_request)) {
  // Width and height only: the window system chooses the position.
  window_ = std::make_unique<Fl_Double_Window>(kClientWidth, kClientHeight, "Etykiety");
  window_->color(FL_BACKGROUND_COLOR);
  window_->labelfont(kFont);
  window_->labelsize(kFontSize);
  window_->callback(CallHandler, &on_close_request_);

  // Panel1: aligned to the top, full width. When the window is resized it
  // keeps its height and the button keeps its place, as the form anchors them.
  auto* panel1 = new Fl_Group(0, 0, kClientWidth, kPanel1Height);
  panel1->box(FL_THIN_UP_BOX);
  panel1->color(FL_BACKGROUND_COLOR);
  auto* bit_btn1 = new Fl_Button(kBitBtn1X, kBitBtn1Y, kBitBtn1Width, kBitBtn1Height, "Wyjscie");
  bit_btn1->labelfont(kFont);
  bit_btn1->labelsize(kFontSize);
  bit_btn1->callback(CallHandler, &on_exit_click_);
  const int stretch_x = kBitBtn1X + kBitBtn1Width;
  auto* panel1_stretch = new Fl_Box(stretch_x, 0, kClientWidth - stretch_x, kPanel1Height);
  panel1->resizable(panel1_stretch);
  panel1->end();

  // The empty area below the band takes every change of the window's size.
  auto* client_rest = new Fl_Box(0, kPanel1Height, kClientWidth, kClientHeight - kPanel1Height);
  window_->resizable(client_rest);
  window_->end();
}

FltkMainWindow::~FltkMainWindow() = default;

void FltkMainWindow::Show() {
  window_->show();
  ApplyScreenCursor(*window_);
}

void FltkMainWindow::Hide() { window_->hide(); }

bool FltkMainWindow::Shown() const { return window_->shown() != 0; }
