#pragma once

#include <string_view>

/// True when both texts are equal once every UTF-16 unit is folded to its
/// upper-case form: Latin (ASCII, Latin-1, Latin Extended-A), basic Greek and
/// basic Cyrillic letters fold; every other unit is its own form.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);
