#include "export/row_line_formatter.h"

#include "export/decimal_text.h"
#include "export/value_formatting.h"

namespace {

// A text field's value with every ";" replaced by a space.
void AppendWithoutSeparators(const RowSource& rows, int field, std::u16string& line) {
  const size_t start = line.size();
  rows.AppendString(field, line);
  for (size_t i = start; i < line.size(); ++i) {
    if (line[i] == u';') line[i] = u' ';
  }
}

}  // namespace

void RowLineFormatter::Format(const RowSource& rows, std::u16string& line) {
  line.clear();
  for (size_t c = 0; c < columns_.size(); ++c) {
    if (c > 0) line += u';';
    const int field = columns_[c].source;
    switch (columns_[c].kind) {
      case EntryKind::kText:
        AppendWithoutSeparators(rows, field, line);
        break;
      case EntryKind::kRecodedText:
        recoded_value_.clear();
        AppendWithoutSeparators(rows, field, recoded_value_);
        line += recovery_.Recode(recoded_value_);
        break;
      case EntryKind::kInteger:
        AppendDecimal(line, rows.AsInteger(field));
        break;
      case EntryKind::kNumber:
        AppendCurrencyToDotStr(line, rows.AsCurrency(field), settings_);
        break;
      case EntryKind::kDate:
        AppendDateToDottedStr(line, u".", rows.AsDateTime(field));
        break;
      case EntryKind::kDateTime:
        AppendDateTimeToLocaleStr(line, rows.AsDateTime(field), settings_);
        break;
      case EntryKind::kEmpty:
        break;
    }
  }
}
