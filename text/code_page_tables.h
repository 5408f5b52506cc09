#pragma once

#include <array>

/// The generated decoding table of a supported code page (874, 1250 to 1258),
/// or nullptr for any other number.
const std::array<char16_t, 256>* CodePageTable(int number);
