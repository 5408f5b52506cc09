#include "export/row_line_formatter.h"

#include <algorithm>

#include "export/decimal_text.h"
#include "export/value_formatting.h"

namespace {

// A ";" inside a text becomes a space. Applied as a loop without a branch,
// which compilers turn into vector instructions.
char16_t WithoutSeparator(char16_t unit) { return unit == u';' ? u' ' : unit; }

}  // namespace

void RowLineFormatter::Format(const RowSource& rows, LineText& line) {
  // Locals, which stay in registers across the row source's calls, where the
  // members would be loaded again after each.
  const LabelColumn* const columns = columns_.data();
  const size_t column_count = columns_.size();
  const FormatSettings& settings = settings_;
  const LocaleDateTimeForm& date_time_form = date_time_form_;
  std::u16string& text = text_;
  line.Clear();
  for (size_t c = 0; c < column_count; ++c) {
    if (c > 0) line.Append(u';');
    const int field = columns[c].source;
    switch (columns[c].kind) {
      case EntryKind::kText: {
        text.clear();
        rows.AppendString(field, text);
        line.Append(text.size(), [&](char16_t* at) {
          return std::transform(text.begin(), text.end(), at, WithoutSeparator);
        });
        break;
      }
      case EntryKind::kRecodedText:
        text.clear();
        rows.AppendString(field, text);
        std::transform(text.begin(), text.end(), text.begin(), WithoutSeparator);
        line.Append(recovery_.Recode(text));
        break;
      case EntryKind::kInteger: {
        const int32_t value = rows.AsInteger(field);
        line.Append(MostDecimalUnits(), [&](char16_t* at) { return WriteDecimal(at, value); });
        break;
      }
      case EntryKind::kNumber: {
        const CurrencyValue value = rows.AsCurrency(field);
        line.Append(kMostCurrencyUnits,
                    [&](char16_t* at) { return WriteCurrencyToDotStr(at, value, settings); });
        break;
      }
      case EntryKind::kDate: {
        const DateTimeValue value = rows.AsDateTime(field);
        line.Append(MostDottedDateUnits(u"."),
                    [&](char16_t* at) { return WriteDateToDottedStr(at, u".", value); });
        break;
      }
      case EntryKind::kDateTime: {
        const DateTimeValue value = rows.AsDateTime(field);
        line.Append(date_time_form.MostUnits(),
                    [&](char16_t* at) { return date_time_form.Write(at, value); });
        break;
      }
      case EntryKind::kEmpty:
        break;
    }
  }
}
