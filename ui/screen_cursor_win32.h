#pragma once

/// The program's screen cursor: while busy, the program's windows show the
/// wait cursor; the default cursor otherwise.
void SetScreenCursorBusy(bool busy);

/// True while the wait cursor is asked for.
bool ScreenCursorBusy();
