#pragma once

class Fl_Window;

/// The program's screen cursor: while busy, every window of the program shows
/// the wait cursor, also one shown later; the default cursor otherwise.
void SetScreenCursorBusy(bool busy);

/// Gives a window that has just been shown the current screen cursor.
void ApplyScreenCursor(Fl_Window& window);
