#pragma once

#include <FL/Enumerations.H>

#include "ui/main_window_layout.h"

class Fl_Window;

// What every window of the FLTK form shares, the main window and the message
// boxes alike.

// The program's one font: a sans font at Tahoma's 11 pixels.
constexpr Fl_Font kFont = FL_HELVETICA;
constexpr Fl_Fontsize kFontSize = main_window_layout::kFontHeight;

/// Gives a window that has just been shown the current screen cursor
/// (screen_cursor.h).
void ApplyScreenCursor(Fl_Window& window);
