#pragma once

// The characters of the plain SQL names the data layer reads: statement
// parameters and the operation codes that name a relation or procedure.

constexpr bool IsAsciiLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

/// A character that may follow a name's first one: a letter, a digit, "_" or "$".
constexpr bool IsNamePart(char16_t c) {
  return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}
