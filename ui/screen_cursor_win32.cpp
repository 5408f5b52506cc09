#include "ui/screen_cursor.h"

#include <windows.h>

namespace {

bool busy_ = false;

}  // namespace

void SetScreenCursorBusy(bool busy) {
  busy_ = busy;
  // At once, for a pointer already over one of the program's windows; the
  // windows keep it up on WM_SETCURSOR.
  SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

bool ScreenCursorBusy() { return busy_; }
