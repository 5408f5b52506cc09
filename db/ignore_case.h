#pragma once

#include <string_view>

/// The upper-case form of a UTF-16 code unit for comparisons that ignore
/// letter case: Latin (ASCII, Latin-1, Latin Extended-A), basic Greek and
/// basic Cyrillic letters; every other unit is its own form.
char16_t FoldCase(char16_t unit);

/// True when both texts are equal once every unit is folded.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);
