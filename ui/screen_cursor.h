#pragma once

/// The program's screen cursor, each window form's (screen_cursor_fltk.cpp,
/// screen_cursor_win32.cpp): while busy, every window of the program shows the
/// wait cursor, also one shown later; the default cursor otherwise.
void SetScreenCursorBusy(bool busy);

/// True while the wait cursor is asked for: the Win32 windows show it on
/// WM_SETCURSOR, the FLTK ones as they are shown (ApplyScreenCursor).
bool ScreenCursorBusy();
