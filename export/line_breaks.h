#pragma once

#include <string>
#include <string_view>

/// The text with every line break as CR LF: a CR LF pair stays, a lone CR and a
/// lone LF become CR LF (so LF CR becomes CR LF CR LF).
std::u16string NormaliseLineBreaks(std::u16string_view text);
