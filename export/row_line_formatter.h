#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/row_source.h"
#include "export/cyrillic_recovery.h"
#include "export/label_column.h"
#include "export/line_text.h"
#include "export/value_formatting.h"
#include "platform/format_settings.h"
#include "text/code_page.h"

/// Makes the label file's lines of the rows: each column's entry in the form
/// its kind asks, ";" between entries, a ";" inside a text replaced by a
/// space, marked texts recovered through the scratch file. Each entry is
/// written once, into its line in the form the line's two copies take
/// (LineText): a text without a character set of its own goes from the fetch
/// buffer's bytes straight into a line of bytes. Where a column is recoded,
/// the lines of up to kRowsPerBatch rows wait in a batch, whose recoded
/// values are all recovered through one hold of the scratch file: a run
/// sharing the file then waits for a batch's system calls, not for every
/// row's. Keeps its buffers from batch to batch. `settings`, `ansi` and
/// `recovery` must outlive it.
class RowLineFormatter {
 public:
  static constexpr size_t kRowsPerBatch = 16;

  RowLineFormatter(std::vector<LabelColumn> columns, const FormatSettings& settings,
                   const CodePage& ansi, CyrillicRecovery& recovery);

  /// Adds the current row's line to the batch, its recoded values still to
  /// come. Throws what the row source's value accessors throw.
  void Add(const RowSource& rows);

  /// Whether the batch is to be flushed before the next Add: at once where
  /// no column is recoded, else once it holds kRowsPerBatch rows.
  bool Full() const { return recoded_columns_ == 0 || row_ends_.size() >= kRowsPerBatch; }

  /// After a failure: recovers, in order, every recoded value read so far
  /// (those of a row whose line failed too, up to the failure), as each would
  /// have been had every row's values gone through the scratch file at once;
  /// the lines are dropped, the batch is empty afterwards. Throws as Flush.
  void RecoverReadValues();

  /// Recovers the batch's recoded values and hands each of its lines to
  /// `emit`, as a const LineText& valid for the call, in order; the batch is
  /// empty afterwards, also when the recovery throws.
  template <class Emit>
  void Flush(Emit emit);

 private:
  // Empties the batch, as it stands, when it goes out of scope.
  struct BatchReset {
    RowLineFormatter& formatter;
    ~BatchReset() {
      formatter.pending_.Clear();
      formatter.row_ends_.clear();
      formatter.value_count_ = 0;
    }
  };

  void AppendText(const LabelColumn& column, const TextValue& value);

  const std::vector<LabelColumn> columns_;
  const FormatSettings& settings_;
  const LocaleDateTimeForm date_time_form_;
  const CodePage& ansi_;
  CyrillicRecovery& recovery_;
  size_t recoded_columns_ = 0;
  std::u16string text_;  // a text of another single-byte set, before its separators go

  // The batch: its rows' lines without their recoded values, back to back,
  // with where each row ends and where each recoded value goes; the values,
  // recoded_columns_ for each row, in order.
  LineText pending_;
  std::vector<size_t> row_ends_;
  std::vector<size_t> value_places_;
  std::vector<std::u16string> values_;
  size_t value_count_ = 0;
  LineText line_;  // a line of the batch, its values put in
};

template <class Emit>
void RowLineFormatter::Flush(Emit emit) {
  const BatchReset reset{*this};
  if (recoded_columns_ == 0) {
    // One row, whose line is the batch as it stands.
    if (!row_ends_.empty()) emit(pending_);
    return;
  }
  if (value_count_ > 0) recovery_.RecodeBatch(std::span(values_.data(), value_count_));
  const auto append_pending = [this](size_t begin, size_t end) {
    if (pending_.InUnits()) {
      line_.AppendUnits(pending_.Units().substr(begin, end - begin));
    } else {
      line_.AppendBytes(pending_.Bytes().substr(begin, end - begin));
    }
  };
  size_t begin = 0;
  size_t value = 0;
  for (const size_t end : row_ends_) {
    line_.Clear();
    size_t at = begin;
    for (size_t k = 0; k < recoded_columns_; ++k, ++value) {
      append_pending(at, value_places_[value]);
      line_.AppendUnits(values_[value]);
      at = value_places_[value];
    }
    append_pending(at, end);
    emit(static_cast<const LineText&>(line_));
    begin = end;
  }
}
