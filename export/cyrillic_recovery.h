#pragma once

#include <string>
#include <string_view>

#include "text/code_page.h"

/// The text buffer that stands in for the hidden memo Memo2: one text, replaced
/// whole by each recoding.
struct TextBuffer {
  std::u16string text;
};

/// Recovers Windows-1251 texts that the row source decoded with the ANSI code
/// page, one value at a time through the scratch file: normalises line breaks,
/// encodes with `ansi`, rewrites the scratch file with those bytes, reads them
/// back and decodes them as Windows-1251. Keeps its byte buffer from value to
/// value; `ansi` and `memo2` must outlive it.
class CyrillicRecovery {
 public:
  CyrillicRecovery(std::u16string scratch_path, const CodePage& ansi, TextBuffer& memo2);

  /// The recovered text, held in memo2 until the next recoding. Throws Failure
  /// with "Cannot create file ...", "Cannot open file ..." or "Stream write error".
  const std::u16string& Recode(std::u16string_view value);

 private:
  const std::u16string scratch_path_;
  const CodePage& ansi_;
  TextBuffer& memo2_;
  std::string bytes_;  // the encoded value
};

/// One recovery on its own, as CyrillicRecovery::Recode.
const std::u16string& RecodeCyrillic(std::u16string_view value, const std::u16string& scratch_path,
                                     const CodePage& ansi, TextBuffer& memo2);
