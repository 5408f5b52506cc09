#include "ui/screen_cursor.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "ui/window_look_fltk.h"

namespace {

bool busy_ = false;

}  // namespace

void SetScreenCursorBusy(bool busy) {
  busy_ = busy;
  for (Fl_Window* window = Fl::first_window(); window != nullptr;
       window = Fl::next_window(window)) {
    ApplyScreenCursor(*window);
  }
  // The job does not return to the event loop until its next message box, so
  // the change must reach the display now.
  Fl::flush();
}

bool ScreenCursorBusy() { return busy_; }

void ApplyScreenCursor(Fl_Window& window) {
  window.cursor(busy_ ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
}
