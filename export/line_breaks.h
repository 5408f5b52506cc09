#pragma once

#include <string>
#include <string_view>

/// Rewrites every line break in `text` as CR LF: a CR LF pair stays, a lone CR
/// and a lone LF become CR LF (so LF CR becomes CR LF CR LF). A text with no
/// lone CR or LF is left alone without being copied.
void NormaliseLineBreaksInPlace(std::u16string& text);

/// The text with every line break as CR LF, as NormaliseLineBreaksInPlace.
std::u16string NormaliseLineBreaks(std::u16string_view text);
