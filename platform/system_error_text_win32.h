#pragma once

#include <string>

/// The system's text for a Win32 error code (FormatMessageW), without the line
/// break it ends with; "Error N" when the system has none.
std::u16string SystemErrorText(unsigned long error);
