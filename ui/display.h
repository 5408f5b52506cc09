#pragma once

#include <string>

/// True when the process can show windows: an X or Wayland display is named
/// (POSIX), the process's window station is the interactive one (Windows).
bool DisplayAvailable();

/// Why ETYKIETY_UI=window cannot be had when DisplayAvailable() is false.
std::u16string NoDisplayMessage();
