#include "export/cyrillic_recovery.h"

#include <utility>

#include "export/line_breaks.h"

CyrillicRecovery::CyrillicRecovery(std::u16string scratch_path, const CodePage& ansi,
                                   TextBuffer& memo2)
    : scratch_(std::move(scratch_path)),
      ansi_(ansi),
      windows1251_(CodePage::ForNumber(1251)),
      memo2_(memo2) {}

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
  windows1251_.DecodeAppend(stored_, memo2_.text);
  // Bytes read back as written hold the line breaks normalised above, and
  // Windows-1251 decodes CR and LF from 0D and 0A alone: the second
  // normalisation changes nothing then, so only other bytes go through it.
  if (stored_ != bytes_) NormaliseLineBreaksInPlace(memo2_.text);
  return memo2_.text;
}

const std::u16string& RecodeCyrillic(std::u16string_view value, const std::u16string& scratch_path,
                                     const CodePage& ansi, TextBuffer& memo2) {
  return CyrillicRecovery(scratch_path, ansi, memo2).Recode(value);
}
