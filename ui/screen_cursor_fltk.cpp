#include "ui/screen_cursor_fltk.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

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

void ApplyScreenCursor(Fl_Window& window) {
  window.cursor(busy_ ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
}
