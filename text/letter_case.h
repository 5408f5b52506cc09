#pragma once

#include <string>
#include <string_view>

// Letter case for the letters a column name, a statement's name or a file
// name may hold: ASCII, Latin-1, Latin Extended-A (the Polish letters among
// them), the basic Greek letters and basic Cyrillic (Russian, Ukrainian,
// Belarusian, Serbian, Macedonian, Bulgarian). One table of upper- and
// lower-case pairs gives both directions; every other UTF-16 unit is its own
// upper and lower case. Dotted capital I and dotless small i (Turkish) and
// final sigma have no partner here, as in no single-letter mapping of them.

char16_t ToUpperCase(char16_t c);
char16_t ToLowerCase(char16_t c);

/// The same table for a to z and A to Z only; every other unit stays: names
/// that are read as ASCII (the label file's header, a pattern's letters, a
/// locale's name).
char16_t ToUpperAscii(char16_t c);
char16_t ToLowerAscii(char16_t c);
bool IsAsciiLetter(char16_t c);

std::u16string UpperCaseAscii(std::u16string_view text);
std::string LowerCaseAscii(std::string_view text);

/// True when both texts are equal once every unit is upper-cased.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);
