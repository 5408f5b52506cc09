#pragma once

#include <string>
#include <string_view>

// Windows' wchar_t is a UTF-16 code unit, like char16_t: the program's texts
// pass to the wide Win32 calls as they are.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 on Windows");

/// The text as the wide string a Win32 call takes (null-terminated).
inline const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

/// A wide string a Win32 call gave, as the program's text.
inline std::u16string FromWide(const wchar_t* text, size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}
