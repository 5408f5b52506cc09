#pragma once

#include <string>

#include "db/row_source.h"
#include "export/cyrillic_recovery.h"
#include "export/export_progress.h"
#include "export/line_buffer.h"
#include "platform/format_settings.h"
#include "text/code_page.h"

/// What an export works with besides the row source: the ANSI code page, the
/// format settings, where it tells its progress (the busy cursor), and the line
/// buffer that receives the label file's lines.
struct LabelExport {
  const CodePage& ansi;
  const FormatSettings& settings;
  ExportProgress& progress;
  LineBuffer& lines;
};

/// Builds the lines of the label data file in the line buffer from the row
/// source and writes them to `dest_path` as a first copy in the ANSI code page;
/// an empty path writes the first copy to standard output when the process has
/// one. A failure is passed on after the recoded values read before it have
/// gone through the scratch file, the busy state is ended and the first copy
/// is cut to 0 bytes, so that no partly written label file stays behind;
/// a request to end the process that comes before the last row is such a
/// failure. From the file's creation on, a forced end of the process empties
/// it too.
void ExportLabelFile(const LabelExport& job, RowSource& rows, const std::u16string& dest_path,
                     std::u16string scratch_path);

/// Writes the line buffer to `dest_path` as UTF-16LE with a byte-order mark and
/// CR LF after every line. Throws Failure "Cannot create file ..." or "Stream
/// write error", and the request's text when the process is asked to end
/// before the last line; after a failure the file is cut to 0 bytes, as after
/// a forced end before the file is closed.
void SaveLabelFile(const LineBuffer& lines, const std::u16string& dest_path);
