#include "export/cyrillic_recovery.h"

#include <utility>

#include "export/line_breaks.h"

CyrillicRecovery::CyrillicRecovery(std::u16string scratch_path, const CodePage& ansi)
    : scratch_(std::move(scratch_path)), ansi_(ansi), windows1251_(CodePage::ForNumber(1251)) {}

void CyrillicRecovery::Encode(std::u16string& value, std::string& bytes) const {
  NormaliseLineBreaksInPlace(value);
  bytes.resize(value.size());
  ansi_.EncodeTo(value, bytes.data());
}

void CyrillicRecovery::Decode(const std::string& bytes, const std::string& stored,
                              std::u16string& value) const {
  // Windows-1251 has no byte-order mark, so nothing is skipped at the start.
  value.clear();
  windows1251_.DecodeAppend(stored, value);
  // Bytes read back as written hold the line breaks normalised before, and
  // Windows-1251 decodes CR and LF from 0D and 0A alone: the second
  // normalisation changes nothing then, so only other bytes go through it.
  if (stored != bytes) NormaliseLineBreaksInPlace(value);
}

const std::u16string& CyrillicRecovery::Recode(std::u16string_view value) {
  // The text and the byte buffers are refilled, not replaced, so that a
  // value allocates only when it is longer than every one before it.
  text_.assign(value);
  Encode(text_, bytes_);
  // Rewritten in place and cut to length, not emptied first: the same bytes
  // end up in the file, without a writeback of the file system on every value.
  scratch_.Cycle(bytes_, stored_);
  Decode(bytes_, stored_, text_);
  return text_;
}

void CyrillicRecovery::RecodeBatch(std::span<std::u16string> values) {
  if (values.empty()) return;
  if (batch_bytes_.size() < values.size()) {
    batch_bytes_.resize(values.size());
    batch_stored_.resize(values.size());
  }
  for (size_t i = 0; i < values.size(); ++i) Encode(values[i], batch_bytes_[i]);
  scratch_.CycleAll(std::span(batch_bytes_.data(), values.size()),
                    std::span(batch_stored_.data(), values.size()));
  for (size_t i = 0; i < values.size(); ++i) Decode(batch_bytes_[i], batch_stored_[i], values[i]);
}

std::u16string RecodeCyrillic(std::u16string_view value, const std::u16string& scratch_path,
                              const CodePage& ansi) {
  return CyrillicRecovery(scratch_path, ansi).Recode(value);
}
