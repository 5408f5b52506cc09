#pragma once

#include "ui/screen_cursor.h"

/// True while the wait cursor is asked for; the windows show it on
/// WM_SETCURSOR.
bool ScreenCursorBusy();
