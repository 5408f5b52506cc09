#pragma once

#include "ui/screen_cursor.h"

class Fl_Window;

/// Gives a window that has just been shown the current screen cursor.
void ApplyScreenCursor(Fl_Window& window);
