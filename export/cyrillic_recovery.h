#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scratch_file.h"
#include "text/code_page.h"

/// Recovers Windows-1251 texts that the row source decoded with the ANSI code
/// page, one value at a time through the scratch file: normalises line breaks,
/// encodes with `ansi`, rewrites the scratch file with those bytes, reads them
/// back and decodes them as Windows-1251. Each rewrite and its read-back hold
/// the file against every other run, so a value always reads back its own
/// bytes. Keeps its buffers from value to value; `ansi` must outlive it.
class CyrillicRecovery {
 public:
  CyrillicRecovery(std::u16string scratch_path, const CodePage& ansi);

  /// The recovered text, held until the next recoding. Throws Failure
  /// with "Cannot create file ...", "Stream write error" or "Stream read
  /// error", or the request's text when the process is asked to end while the
  /// file is held by another run.
  const std::u16string& Recode(std::u16string_view value);

  /// Recovers each of a batch of values (the recoded values of some rows) in
  /// place, as Recode does one, but with the scratch file held once for all
  /// of them, from the first value's write to the last one's read-back
  /// (ScratchFile::CycleAll): another run waits for the batch's system calls
  /// alone. Throws as Recode; the file is let go all the same.
  void RecodeBatch(std::span<std::u16string> values);

 private:
  // Normalises a value's line breaks and encodes it, as the scratch file is
  // to hold it.
  void Encode(std::u16string& value, std::string& bytes) const;
  // Decodes what the scratch file gave back into `value`.
  void Decode(const std::string& bytes, const std::string& stored, std::u16string& value) const;

  ScratchFile scratch_;
  const CodePage& ansi_;
  const CodePage& windows1251_;
  std::u16string text_;  // the value Recode recovers

  std::string bytes_;                                    // the encoded value
  std::string stored_;                                   // what the scratch file gave back
  std::vector<std::string> batch_bytes_, batch_stored_;  // the same for each value of a batch
};

/// One recovery on its own, as CyrillicRecovery::Recode.
std::u16string RecodeCyrillic(std::u16string_view value, const std::u16string& scratch_path,
                              const CodePage& ansi);
