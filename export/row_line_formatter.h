#pragma once

#include <string>
#include <utility>
#include <vector>

#include "db/row_source.h"
#include "export/cyrillic_recovery.h"
#include "export/label_column.h"
#include "export/line_text.h"
#include "export/value_formatting.h"
#include "platform/format_settings.h"

/// Makes the label file's line of a row: each column's entry in the form its
/// kind asks, ";" between entries, a ";" inside a text replaced by a space,
/// marked texts recovered through the scratch file. Keeps its buffers from
/// row to row, so that a line allocates only when it outgrows every one
/// before it. `settings` and `recovery` must outlive it.
class RowLineFormatter {
 public:
  RowLineFormatter(std::vector<LabelColumn> columns, const FormatSettings& settings,
                   CyrillicRecovery& recovery)
      : columns_(std::move(columns)),
        settings_(settings),
        date_time_form_(settings),
        recovery_(recovery) {
    for (const LabelColumn& column : columns_) {
      recoded_columns_ += column.kind == EntryKind::kRecodedText ? 1 : 0;
    }
    recoded_.resize(recoded_columns_);
  }

  /// Replaces `line` with the current row's line. Throws what the row
  /// source's value accessors and the recovery throw.
  void Format(const RowSource& rows, LineText& line);

 private:
  const std::vector<LabelColumn> columns_;
  const FormatSettings& settings_;
  const LocaleDateTimeForm date_time_form_;
  CyrillicRecovery& recovery_;
  size_t recoded_columns_ = 0;
  std::u16string text_;  // a text field's value, before its separators go
  std::vector<std::u16string> recoded_;  // the row's recoded values, in column order
};
