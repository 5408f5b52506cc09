#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

/// The text buffer that stands in for the hidden memo Memo2: one text, replaced
/// whole by each recoding.
struct TextBuffer {
  std::u16string text;
};

/// Recovers a Windows-1251 text that the row source decoded with the ANSI code
/// page: normalises line breaks, encodes with `ansi`, rewrites the scratch file
/// with those bytes, reads them back and decodes them as Windows-1251.
/// Throws Failure with "Cannot create file ...", "Cannot open file ..." or
/// "Stream write error".
std::u16string RecodeCyrillic(std::u16string_view value, const std::u16string& scratch_path,
                              const CodePage& ansi, TextBuffer& memo2);
