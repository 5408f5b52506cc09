#include "export/cyrillic_recovery.h"

#include "export/line_breaks.h"
#include "platform/file.h"

std::u16string RecodeCyrillic(std::u16string_view value, const std::u16string& scratch_path,
                              const CodePage& ansi, TextBuffer& memo2) {
  memo2.text = NormaliseLineBreaks(value);
  const std::string bytes = ansi.Encode(memo2.text);

  // Rewritten in place and cut to length, not emptied first: the same bytes
  // end up in the file, without a writeback of the file system on every value.
  OutputFile scratch = OutputFile::Rewrite(scratch_path);
  scratch.Write(bytes);
  scratch.Close();

  const std::string stored = ReadWholeFile(scratch_path);
  // Windows-1251 has no byte-order mark, so nothing is skipped at the start.
  memo2.text = NormaliseLineBreaks(CodePage::ForNumber(1251).Decode(stored));
  return memo2.text;
}
