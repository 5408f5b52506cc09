#include "export/row_line_formatter.h"

#include <cstring>

#include "export/decimal_text.h"
#include "export/value_formatting.h"

namespace {

// A ";" inside a text becomes a space.
char16_t WithoutSeparator(char16_t unit) { return unit == u';' ? u' ' : unit; }

// Copies `text` to `at` (which may be where it stands) without its
// separators; returns the end. Eight units at a time through locals, which
// overlap nothing, so that compilers can use vector instructions.
char16_t* CopyWithoutSeparators(std::u16string_view text, char16_t* at) {
  constexpr size_t kBlock = 8;
  size_t i = 0;
  for (; i + kBlock <= text.size(); i += kBlock) {
    char16_t block[kBlock];
    std::memcpy(block, text.data() + i, sizeof block);
    for (char16_t& unit : block) unit = WithoutSeparator(unit);
    std::memcpy(at + i, block, sizeof block);
  }
  for (; i < text.size(); ++i) at[i] = WithoutSeparator(text[i]);
  return at + text.size();
}

}  // namespace

RowLineFormatter::RowLineFormatter(std::vector<LabelColumn> columns,
                                   const FormatSettings& settings, CyrillicRecovery& recovery)
    : columns_(std::move(columns)),
      settings_(settings),
      date_time_form_(settings),
      recovery_(recovery) {
  for (const LabelColumn& column : columns_) {
    recoded_columns_ += column.kind == EntryKind::kRecodedText ? 1 : 0;
  }
  value_places_.resize(recoded_columns_ * kRowsPerBatch);
  values_.resize(recoded_columns_ * kRowsPerBatch);
}

void RowLineFormatter::Add(const RowSource& rows) {
  // Locals, which stay in registers across the row source's calls, where the
  // members would be loaded again after each.
  const LabelColumn* const columns = columns_.data();
  const size_t column_count = columns_.size();
  const FormatSettings& settings = settings_;
  const LocaleDateTimeForm& date_time_form = date_time_form_;
  std::u16string& text = text_;
  LineText& line = pending_;
  for (size_t c = 0; c < column_count; ++c) {
    if (c > 0) line.Append(u';');
    const int field = columns[c].source;
    switch (columns[c].kind) {
      case EntryKind::kText: {
        text.clear();
        rows.AppendString(field, text);
        line.Append(text.size(), [&](char16_t* at) { return CopyWithoutSeparators(text, at); });
        break;
      }
      case EntryKind::kRecodedText: {
        // Its place in the line, and its text to recover at the flush.
        value_places_[value_count_] = line.Size();
        std::u16string& value = values_[value_count_];
        value.clear();
        rows.AppendString(field, value);
        CopyWithoutSeparators(value, value.data());
        ++value_count_;
        break;
      }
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
  row_ends_.push_back(line.Size());
}

void RowLineFormatter::RecoverReadValues() {
  const BatchReset reset{*this};
  if (value_count_ > 0) recovery_.RecodeBatch(std::span(values_.data(), value_count_));
}
