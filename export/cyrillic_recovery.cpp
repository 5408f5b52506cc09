#include "export/cyrillic_recovery.h"

#include <utility>

#include "export/line_breaks.h"

CyrillicRecovery::CyrillicRecovery(std::u16string scratch_path, const CodePage& ansi,
                                   TextBuffer& memo2)
    : scratch_(std::move(scratch_path)), ansi_(ansi), memo2_(memo2) {}

const std::u16string& CyrillicRecovery::Recode(std::u16string_view value) {
  // memo2's text and the byte buffer are refilled, not replaced, so that a value
  // allocates only when it is longer than every one before it.
  memo2_.text.assign(value);
  NormaliseLineBreaksInPlace(memo2_.text);
  bytes_.clear();
  ansi_.EncodeAppend(memo2_.text, bytes_);

  // Rewritten in place and cut to length, not emptied first: the same bytes
  // end up in the file, without a writeback of the file system on every value.
  scratch_.Cycle(bytes_, stored_);
  // Windows-1251 has no byte-order mark, so nothing is skipped at the start.
  memo2_.text.clear();
  CodePage::ForNumber(1251).DecodeAppend(stored_, memo2_.text);
  NormaliseLineBreaksInPlace(memo2_.text);
  return memo2_.text;
}

const std::u16string& RecodeCyrillic(std::u16string_view value, const std::u16string& scratch_path,
                                     const CodePage& ansi, TextBuffer& memo2) {
  return CyrillicRecovery(scratch_path, ansi, memo2).Recode(value);
}
