#include "export/label_file_writer.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "export/decimal_text.h"
#include "export/value_formatting.h"
#include "text/failure.h"
#include "platform/file.h"
#include "platform/termination.h"

namespace {

// Each label file's buffer comes from the heap at this size, where the memory
// of the first copy's is reused for the saved file's; one of 1 MiB was mapped
// fresh for each, and faulting its pages in and unmapping them cost
// milliseconds on an order of a thousand rows.
constexpr size_t kWriteChunk = 1 << 16;
constexpr size_t kRowsPerProgressCheck = 1024;

constexpr std::array<std::u16string_view, 18> kRecodedMarkers = {
    u"_ROS", u"_UKR", u"_1R", u"_1U", u"_2R", u"_2U", u"_3R", u"_3U", u"_4R",
    u"_4U",  u"_5R",  u"_5U", u"_6R", u"_6U", u"_7R", u"_7U", u"_8R", u"_8U"};

std::u16string UpperCaseAsciiLetters(std::u16string_view name) {
  std::u16string upper(name);
  for (auto& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
  }
  return upper;
}

// How an included field's entry is made, decided once per export.
enum class EntryKind { kText, kRecodedText, kInteger, kNumber, kDate, kDateTime, kEmpty };

struct Column {
  int source;  // the field that a lookup by this field's own name finds
  EntryKind kind;
};

EntryKind KindOf(const FieldInfo& field) {
  switch (field.type) {
    case FieldType::ftString:
    case FieldType::ftWideString:
      return IsRecodedFieldName(field.name) ? EntryKind::kRecodedText : EntryKind::kText;
    case FieldType::ftSmallint:
    case FieldType::ftInteger:
      return EntryKind::kInteger;
    case FieldType::ftFloat:
    case FieldType::ftCurrency:
    case FieldType::ftBCD:
      return EntryKind::kNumber;
    case FieldType::ftDate:
      return EntryKind::kDate;
    case FieldType::ftDateTime:
    case FieldType::ftTimeStamp:
      return EntryKind::kDateTime;
    default:
      return EntryKind::kEmpty;
  }
}

// A text field's value with every ";" replaced by a space.
void AppendWithoutSeparators(const RowSource& rows, int field, std::u16string& line) {
  const size_t start = line.size();
  rows.AppendString(field, line);
  for (size_t i = start; i < line.size(); ++i) {
    if (line[i] == u';') line[i] = u' ';
  }
}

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

// A new label file of lines, each followed by CR LF, gathered into large
// writes: in the ANSI code page (the first copy), or as UTF-16LE after a
// byte-order mark. The file is held from its creation to its end, so that a
// run writing the same file at the same time never mixes its lines into it.
// A forced end of the process empties the first copy, and the saved file
// until it is closed whole.
class LineFile {
 public:
  // The first copy of a label file without a path goes to standard output,
  // all of it at the close: what was written there cannot be emptied again,
  // so a failed export leaves nothing there.
  LineFile(const std::u16string& path, const CodePage& ansi)
      : LineFile(path.empty() ? OutputFile::StandardOutput()
                              : OutputFile::Create(path, OnForcedEnd::kEmpty),
                 &ansi, "") {
    whole_at_close_ = path.empty();
  }
  explicit LineFile(const std::u16string& path)
      : LineFile(OutputFile::Create(path, OnForcedEnd::kEmptyUntilClosed), nullptr, "\xFF\xFE") {}

  void WriteLine(std::u16string_view line) {
    if (ansi_ != nullptr) {
      ansi_->EncodeAppend(line, buffer_);
      buffer_ += "\r\n";
    } else {
      AppendUtf16Le(line, buffer_);
      AppendUtf16Le(u"\r\n", buffer_);
    }
    if (buffer_.size() >= kWriteChunk && !whole_at_close_) Flush();
  }

  void Close() {
    Flush();
    file_.Close();
  }

  // After a failure the label file at `path` is left empty: through this
  // handle while it is open, else as it stands, unless another run has taken
  // it since. Standard output, the first copy of an empty path, is only let go.
  void Discard(const std::u16string& path) noexcept {
    if (file_.IsOpen()) {
      file_.Discard();
    } else if (!path.empty()) {
      EmptyFileUnlessHeld(path);
    }
  }

 private:
  LineFile(OutputFile file, const CodePage* ansi, std::string_view mark)
      : file_(std::move(file)), ansi_(ansi) {
    buffer_.reserve(kWriteChunk + 4096);
    buffer_ += mark;
  }

  void Flush() {
    file_.Write(buffer_);
    buffer_.clear();
  }

  OutputFile file_;
  const CodePage* ansi_;  // null for UTF-16LE
  std::string buffer_;
  bool whole_at_close_ = false;
};

}  // namespace

bool IsRecodedFieldName(std::u16string_view name) {
  for (auto marker : kRecodedMarkers) {
    if (name.find(marker) != std::u16string_view::npos) return true;
  }
  return false;
}

bool IsExcludedFieldName(std::u16string_view name) {
  return UpperCaseAsciiLetters(name) == u"ILOSC";
}

void ExportLabelFile(const LabelExport& job, RowSource& rows, const std::u16string& dest_path,
                     std::u16string scratch_path) {
  job.memo1.lines.clear();
  std::optional<LineFile> first_copy;
  bool busy = false;
  try {
    first_copy.emplace(dest_path, job.ansi);
    job.progress.SetBusy(true);
    busy = true;
    rows.First();

    std::vector<Column> columns;
    std::u16string line;
    std::u16string recoded_value;  // a marked field's text before its recovery
    CyrillicRecovery recovery(std::move(scratch_path), job.ansi, job.memo2);
    for (int i = 0; i < rows.FieldCount(); ++i) {
      const FieldInfo& field = rows.Field(i);
      if (IsExcludedFieldName(field.name)) continue;
      const int source = rows.FieldByName(field.name);
      columns.push_back({source, KindOf(rows.Field(source))});
      if (columns.size() > 1) line += u';';
      line += UpperCaseAsciiLetters(field.name);
    }
    first_copy->WriteLine(line);
    job.memo1.lines.push_back(line);

    // Looked up once, on the first row: its first-match result cannot change
    // while the query is open, and an empty result never asks for it.
    const int label_count_field = rows.Eof() ? -1 : rows.FieldByName(u"ILE_ETYK");
    for (size_t row = 1; !rows.Eof(); ++row) {
      // The one look outside the export until it ends (has the display gone?).
      if (row % kRowsPerProgressCheck == 0) job.progress.CheckBetweenRows();
      ThrowIfTerminationRequested();
      line.clear();
      if (rows.AsInteger(label_count_field) > 0) {
        for (size_t c = 0; c < columns.size(); ++c) {
          if (c > 0) line += u';';
          const int field = columns[c].source;
          switch (columns[c].kind) {
            case EntryKind::kText:
              AppendWithoutSeparators(rows, field, line);
              break;
            case EntryKind::kRecodedText:
              recoded_value.clear();
              AppendWithoutSeparators(rows, field, recoded_value);
              line += recovery.Recode(recoded_value);
              break;
            case EntryKind::kInteger:
              AppendDecimal(line, rows.AsInteger(field));
              break;
            case EntryKind::kNumber:
              AppendCurrencyToDotStr(line, rows.AsCurrency(field), job.settings);
              break;
            case EntryKind::kDate:
              AppendDateToDottedStr(line, u".", rows.AsDateTime(field));
              break;
            case EntryKind::kDateTime:
              AppendDateTimeToLocaleStr(line, rows.AsDateTime(field), job.settings);
              break;
            case EntryKind::kEmpty:
              break;
          }
        }
        first_copy->WriteLine(line);
        job.memo1.lines.push_back(line);
      }
      rows.Next();
    }
    ThrowIfTerminationRequested();  // asked during the last fetch
    first_copy->Close();
    rows.First();
    job.progress.SetBusy(false);
  } catch (...) {
    if (busy) job.progress.SetBusy(false);
    // Only a label file that this export created is emptied.
    if (first_copy) first_copy->Discard(dest_path);
    throw;
  }
}

void SaveLabelFile(const LineBuffer& memo1, const std::u16string& dest_path) {
  std::optional<LineFile> file;
  try {
    file.emplace(dest_path);
  } catch (...) {
    // The first copy is still there and would pass for a label file.
    EmptyFileUnlessHeld(dest_path);
    throw;
  }
  try {
    for (const auto& line : memo1.lines) {
      ThrowIfTerminationRequested();
      file->WriteLine(line);
    }
    file->Close();
  } catch (...) {
    file->Discard(dest_path);
    throw;
  }
}
