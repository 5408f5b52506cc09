#pragma once

#include <string>
#include <string_view>

// The lines in which a box's text reaches standard error, captioned as the box
// is: the console form's, start-up's and a forced end's alike. Without the
// line end, which each writer gives in its system's form.

/// "<caption>: <text>", a plain message.
std::u16string MessageLine(std::u16string_view caption, std::u16string_view text);

/// "<caption>: error: <text>", the error box's.
std::u16string ErrorLine(std::u16string_view caption, std::u16string_view text);
