#include "export/line_file.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

// Each label file's buffer comes from the heap at this size, where the memory
// of the first copy's is reused for the saved file's; one of 1 MiB was mapped
// fresh for each, and faulting its pages in and unmapping them cost
// milliseconds on an order of a thousand rows.
constexpr size_t kWriteChunk = 1 << 16;

void AppendUtf16Le(std::u16string_view text, std::string& bytes) {
  const size_t start = bytes.size();
  bytes.resize(start + text.size() * 2);
  char* out = bytes.data() + start;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, text.data(), text.size() * 2);
  } else {
    for (char16_t c : text) {
      *out++ = static_cast<char>(c & 0xFF);
      *out++ = static_cast<char>(c >> 8);
    }
  }
}

}  // namespace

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

void LineFile::WriteLine(std::u16string_view line) {
  if (ansi_ != nullptr) {
    ansi_->EncodeAppend(line, buffer_);
    buffer_ += "\r\n";
  } else {
    AppendUtf16Le(line, buffer_);
    AppendUtf16Le(u"\r\n", buffer_);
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
