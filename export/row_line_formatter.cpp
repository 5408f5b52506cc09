#include "export/row_line_formatter.h"

#include "export/decimal_text.h"
#include "export/value_formatting.h"

namespace {

// A text field's value with every ";" replaced by a space.
void AppendWithoutSeparators(const RowSource& rows, int field, std::u16string& line) {
  const size_t start = line.size();
  rows.AppendString(field, line);
  // Every unit stored again, changed or not: a loop without a branch, which
  // compilers turn into vector instructions.
  char16_t* const text = line.data() + start;
  const size_t length = line.size() - start;
  for (size_t i = 0; i < length; ++i) text[i] = text[i] == u';' ? u' ' : text[i];
}

}  // namespace

void RowLineFormatter::Format(const RowSource& rows, std::u16string& line) {
  // Locals, which stay in registers across the row source's calls, where the
  // members would be loaded again after each.
  const LabelColumn* const columns = columns_.data();
  const size_t column_count = columns_.size();
  const FormatSettings& settings = settings_;
  const LocaleDateTimeForm& date_time_form = date_time_form_;
  line.clear();
  for (size_t c = 0; c < column_count; ++c) {
    if (c > 0) line += u';';
    const int field = columns[c].source;
    switch (columns[c].kind) {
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
        AppendCurrencyToDotStr(line, rows.AsCurrency(field), settings);
        break;
      case EntryKind::kDate:
        AppendDateToDottedStr(line, u".", rows.AsDateTime(field));
        break;
      case EntryKind::kDateTime:
        date_time_form.Append(line, rows.AsDateTime(field));
        break;
      case EntryKind::kEmpty:
        break;
    }
  }
}
