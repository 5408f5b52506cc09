#pragma once

#include <FL/Enumerations.H>

#include "ui/main_window_layout.h"

// The program's one font: a sans font at Tahoma's 11 pixels, for the main
// window and the message boxes alike.
constexpr Fl_Font kFont = FL_HELVETICA;
constexpr Fl_Fontsize kFontSize = main_window_layout::kFontHeight;
