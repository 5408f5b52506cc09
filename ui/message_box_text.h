#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The text of a message box that the program draws itself (the FLTK form;
// Windows' own box lays out its text), without the toolkit.

/// The text of a message box as lines (UTF-8): broken at CR LF, CR or LF, and
/// each line wrapped at spaces to at most max_width as `width` measures it; a
/// word wider than that is broken between characters.
std::vector<std::string> WrapMessageLines(std::string_view utf8_text, int max_width,
                                          const std::function<int(std::string_view)>& width);

/// What Ctrl+C puts on the clipboard: caption, text and button between rules.
std::string MessageBoxClipboardText(std::string_view caption, std::string_view text);
