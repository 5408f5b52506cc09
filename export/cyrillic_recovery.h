#pragma once

#include <string>
#include <string_view>

#include "platform/scratch_file.h"
#include "text/code_page.h"

/// The text buffer that stands in for the hidden memo Memo2: one text, replaced
/// whole by each recoding.
struct TextBuffer {
  std::u16string text;
};

/// Recovers Windows-1251 texts that the row source decoded with the ANSI code
/// page, one value at a time through the scratch file: normalises line breaks,
/// encodes with `ansi`, rewrites the scratch file with those bytes, reads them
/// back and decodes them as Windows-1251. Each rewrite and its read-back hold
/// the file against every other run, so a value always reads back its own
/// bytes. Keeps its byte buffers from value to value; `ansi` and `memo2` must
/// outlive it.
class CyrillicRecovery {
 public:
  CyrillicRecovery(std::u16string scratch_path, const CodePage& ansi, TextBuffer& memo2);

  /// The recovered text, held in memo2 until the next recoding. Throws Failure
  /// with "Cannot create file ...", "Stream write error" or "Stream read
  /// error", or the request's text when the process is asked to end while the
  /// file is held by another run.
  const std::u16string& Recode(std::u16string_view value);

  /// From its start to End the scratch file stays held from one value to the
  /// next (ScratchFile::KeepHeld): the values of one row take the file once.
  /// Ended without End, by a failure, it lets the file go as it stands.
  class Batch {
   public:
    explicit Batch(CyrillicRecovery& recovery) : scratch_(recovery.scratch_) {
      scratch_.KeepHeld();
    }
    ~Batch() {
      if (!ended_) scratch_.Abandon();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    /// Lets the file go, cut to the last value; throws as ScratchFile::LetGo.
    void End() {
      ended_ = true;
      scratch_.LetGo();
    }

   private:
    ScratchFile& scratch_;
    bool ended_ = false;
  };

 private:
  ScratchFile scratch_;
  const CodePage& ansi_;
  const CodePage& windows1251_;
  TextBuffer& memo2_;
  std::string bytes_;   // the encoded value
  std::string stored_;  // what the scratch file gave back
};

/// One recovery on its own, as CyrillicRecovery::Recode.
const std::u16string& RecodeCyrillic(std::u16string_view value, const std::u16string& scratch_path,
                                     const CodePage& ansi, TextBuffer& memo2);
