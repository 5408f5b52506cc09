#include "ui/main_window.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include <utility>

#include "ui/main_window_layout.h"
#include "ui/window_look_fltk.h"

namespace {

namespace layout = main_window_layout;

void CallHandler(Fl_Widget*, void* data) {
  // Escape reaches a window's callback as well; the form has no cancel button,
  // so Escape closes nothing.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  (*static_cast<std::function<void()>*>(data))();
}

}  // namespace

// The toolkit draws at the design's sizes.
struct MainWindow::Parts {
  std::unique_ptr<Fl_Double_Window> window;
  std::function<void()> on_exit_click;
  std::function<void()> on_close_request;
};

MainWindow::MainWindow(std::function<void()> on_exit_click, std::function<void()> on_close_request)
    : parts_(std::make_unique<Parts>()) {
  parts_->on_exit_click = std::move(on_exit_click);
  parts_->on_close_request = std::move(on_close_request);
  // Width and height only: the window system chooses the position.
  auto& window = parts_->window;
  window =
      std::make_unique<Fl_Double_Window>(layout::kClientWidth, layout::kClientHeight, "Etykiety");
  window->color(FL_BACKGROUND_COLOR);
  window->labelfont(kFont);
  window->labelsize(kFontSize);
  window->callback(CallHandler, &parts_->on_close_request);

  // The button band: aligned to the top, full width. When the window is resized it
  // keeps its height and the button keeps its place, as the form anchors them.
  auto* band = new Fl_Group(0, 0, layout::kClientWidth, layout::kButtonBandHeight);
  band->box(FL_THIN_UP_BOX);
  band->color(FL_BACKGROUND_COLOR);
  constexpr layout::Bounds kButton = layout::kExitButton;
  auto* exit_button =
      new Fl_Button(kButton.left, kButton.top, kButton.width, kButton.height, "Wyjscie");
  exit_button->labelfont(kFont);
  exit_button->labelsize(kFontSize);
  exit_button->callback(CallHandler, &parts_->on_exit_click);
  const int stretch_x = kButton.left + kButton.width;
  auto* band_stretch =
      new Fl_Box(stretch_x, 0, layout::kClientWidth - stretch_x, layout::kButtonBandHeight);
  band->resizable(band_stretch);
  band->end();

  // The empty area below the band takes every change of the window's size.
  auto* client_rest = new Fl_Box(0, layout::kButtonBandHeight, layout::kClientWidth,
                                 layout::kClientHeight - layout::kButtonBandHeight);
  window->resizable(client_rest);
  window->end();
}

MainWindow::~MainWindow() = default;

void MainWindow::Show() {
  parts_->window->show();
  ApplyScreenCursor(*parts_->window);
}

void MainWindow::Hide() {
  parts_->window->hide();
  // At once: the job may not wait for events again.
  Fl::flush();
}

bool MainWindow::Shown() const { return parts_->window->shown() != 0; }

void* MainWindow::Handle() const { return parts_->window.get(); }
