#include "export/line_file.h"

#include <bit>
#include <utility>

LineFile LineFile::FirstCopy(const std::u16string& path) {
  if (path.empty()) return LineFile(OutputFile::StandardOutput(), "", true);
  return LineFile(OutputFile::Create(path, OnForcedEnd::kEmpty), "", false);
}

LineFile LineFile::SavedFile(const std::u16string& path) {
  // It replaces this run's first copy: written over, not emptied first.
  return LineFile(
      OutputFile::Create(path, OnForcedEnd::kEmptyUntilClosed, EarlierBytes::kOverwritten),
      "\xFF\xFE", false);
}

LineFile::LineFile(OutputFile file, std::string_view mark, bool whole_at_close)
    : file_(std::move(file)), whole_at_close_(whole_at_close) {
  buffer_.reserve(kWriteChunk + 4096);
  buffer_ += mark;
}

void LineFile::WriteText(std::u16string_view text) {
  if constexpr (std::endian::native == std::endian::little) {
    // UTF-16LE is the text's own bytes: what is gathered goes first, then the
    // text in one write.
    Flush();
    file_.Write(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  } else {
    for (char16_t c : text) {
      buffer_ += static_cast<char>(c & 0xFF);
      buffer_ += static_cast<char>(c >> 8);
    }
    if (buffer_.size() >= kWriteChunk) Flush();
  }
}

void LineFile::Close() {
  Flush();
  file_.Close();
}

void LineFile::Discard(const std::u16string& path) noexcept {
  if (file_.IsOpen()) {
    file_.Discard();
  } else if (!path.empty()) {
    EmptyFileUnlessHeld(path);
  }
}

void LineFile::Flush() {
  file_.Write(buffer_);
  buffer_.clear();
}
