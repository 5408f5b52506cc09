#include "export/line_file.h"

#include <bit>
#include <utility>

LineFile::LineFile(const std::u16string& path, const CodePage& ansi)
    : LineFile(path.empty() ? OutputFile::StandardOutput()
                            : OutputFile::Create(path, OnForcedEnd::kEmpty),
               &ansi, "") {
  whole_at_close_ = path.empty();
}

LineFile::LineFile(const std::u16string& path)
    : LineFile(OutputFile::Create(path, OnForcedEnd::kEmptyUntilClosed), nullptr, "\xFF\xFE") {}

LineFile::LineFile(OutputFile file, const CodePage* ansi, std::string_view mark)
    : file_(std::move(file)), ansi_(ansi) {
  buffer_.reserve(kWriteChunk + 4096);
  buffer_ += mark;
}

void LineFile::WriteText(std::u16string_view text) {
  if (ansi_ != nullptr) {
    ansi_->EncodeAppend(text, buffer_);
  } else if constexpr (std::endian::native == std::endian::little) {
    // UTF-16LE is the text's own bytes: what is gathered goes first, then the
    // text in one write.
    Flush();
    file_.Write(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    return;
  } else {
    AppendUtf16Le(text, buffer_);
  }
  if (buffer_.size() >= kWriteChunk && !whole_at_close_) Flush();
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
