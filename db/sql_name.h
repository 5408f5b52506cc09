#pragma once

#include "text/letter_case.h"

// The characters of the plain SQL names the data layer reads: statement
// parameters and the operation codes that name a relation or procedure.

/// A character that may follow a name's first one: a letter, a digit, "_" or "$".
inline bool IsNamePart(char16_t c) {
  return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}
