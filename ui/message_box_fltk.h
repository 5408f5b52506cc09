#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/window_user_interface.h"

/// Shows a modal box, captioned `caption`, with the text, the icon and one
/// button "OK", centred on the screen, and returns once the user has closed it
/// (OK, Return, Space on the button, Escape or the close box) or the process
/// is asked to end, which it looks for at least every `wait_slice` seconds.
/// Ctrl+C copies caption and text to the clipboard, as desktop message boxes do.
void RunMessageBox(const std::u16string& caption, const std::u16string& text, MessageBoxIcon icon,
                   double wait_slice);

/// The text of a message box as lines (UTF-8): broken at CR LF, CR or LF, and
/// each line wrapped at spaces to at most max_width as `width` measures it; a
/// word wider than that is broken between characters.
std::vector<std::string> WrapMessageLines(std::string_view utf8_text, int max_width,
                                          const std::function<int(std::string_view)>& width);

/// What Ctrl+C puts on the clipboard: caption, text and button between rules.
std::string MessageBoxClipboardText(std::string_view caption, std::string_view text);
