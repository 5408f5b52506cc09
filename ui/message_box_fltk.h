#pragma once

#include <string>

#include "ui/window_user_interface.h"

/// Shows a modal box, captioned `caption`, with the text, the icon and one
/// button "OK", centred on the screen, and returns once the user has closed it
/// (OK, Return, Space on the button, Escape or the close box) or the process
/// is asked to end (`termination_requested`), which it looks for at least
/// every `wait_slice` seconds. Ctrl+C copies caption and text to the
/// clipboard, as desktop message boxes do.
void RunMessageBox(const std::u16string& caption, const std::u16string& text, MessageBoxIcon icon,
                   double wait_slice, bool (*termination_requested)() noexcept);
