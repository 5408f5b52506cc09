#include "export/label_file_writer.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "export/label_column.h"
#include "export/line_file.h"
#include "export/line_text.h"
#include "export/row_line_formatter.h"
#include "platform/file.h"
#include "platform/termination.h"

namespace {

constexpr size_t kRowsPerProgressCheck = 1024;

}  // namespace

void ExportLabelFile(const LabelExport& job, RowSource& rows, const std::u16string& dest_path,
                     std::u16string scratch_path) {
  job.lines.Clear();
  std::optional<LineFile> first_copy;
  std::optional<CyrillicRecovery> recovery;
  std::optional<RowLineFormatter> row_line;
  bool busy = false;
  try {
    first_copy.emplace(LineFile::FirstCopy(dest_path));
    job.progress.SetBusy(true);
    busy = true;

    // A line made as bytes of the ANSI code page is both copies' as it
    // stands; one made as units is encoded once, for the first copy.
    std::string encoded;
    const auto write_line = [&](const LineText& line) {
      if (!line.InUnits()) {
        first_copy->WriteEncodedLine(line.Bytes());
        job.lines.AppendLine(line.Bytes(), job.ansi);
        return;
      }
      encoded.clear();
      job.ansi.EncodeAppend(line.Units(), encoded);
      first_copy->WriteEncodedLine(encoded);
      job.lines.AppendLine(line.Units());
    };

    std::u16string header;
    std::vector<LabelColumn> columns = LabelColumns(rows, header);
    recovery.emplace(std::move(scratch_path), job.ansi);
    row_line.emplace(std::move(columns), job.settings, job.ansi, *recovery);
    LineText header_line(job.ansi);
    header_line.AppendUnits(header);
    write_line(header_line);

    // Looked up once, on the first row: its first-match result cannot change
    // while the query is open, and an empty result never asks for it.
    const int label_count_field = rows.AtEnd() ? -1 : rows.FieldByName(u"ILE_ETYK");
    for (size_t row = 1; !rows.AtEnd(); ++row) {
      // The one look outside the export until it ends (has the display gone?).
      if (row % kRowsPerProgressCheck == 0) job.progress.CheckBetweenRows();
      ThrowIfTerminationRequested();
      if (rows.AsInteger(label_count_field) > 0) {
        row_line->Add(rows);
        if (row_line->Full()) row_line->Flush(write_line);
      }
      rows.Next();
    }
    row_line->Flush(write_line);
    ThrowIfTerminationRequested();  // asked during the last fetch
    first_copy->Close();
    job.progress.SetBusy(false);
  } catch (...) {
    std::exception_ptr failure = std::current_exception();
    // The recoded values read before the failure still go through the
    // scratch file, which then holds the last of them. A failure of the
    // scratch file itself is the one reported: it comes from a value read
    // before the first failure.
    if (row_line) {
      try {
        row_line->RecoverReadValues();
      } catch (...) {
        failure = std::current_exception();
      }
    }
    if (busy) job.progress.SetBusy(false);
    // Only a label file that this export created is emptied.
    if (first_copy) first_copy->Discard(dest_path);
    std::rethrow_exception(failure);
  }
}

void SaveLabelFile(const LineBuffer& lines, const std::u16string& dest_path) {
  std::optional<LineFile> file;
  try {
    file.emplace(LineFile::SavedFile(dest_path));
  } catch (...) {
    // The first copy is still there and would pass for a label file.
    EmptyFileUnlessHeld(dest_path);
    throw;
  }
  try {
    lines.ForEachText([&](std::u16string_view text) {
      ThrowIfTerminationRequested();
      file->WriteText(text);
    });
    file->Close();
  } catch (...) {
    file->Discard(dest_path);
    throw;
  }
}
