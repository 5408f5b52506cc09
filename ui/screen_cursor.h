#pragma once

/// The program's screen cursor, each window form's: while busy, every window
/// of the program shows the wait cursor, also one shown later; the default
/// cursor otherwise.
void SetScreenCursorBusy(bool busy);
