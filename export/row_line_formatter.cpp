#include "export/row_line_formatter.h"

#include <cstring>

#include "export/decimal_text.h"
#include "export/value_formatting.h"
#include "text/utf.h"

namespace {

// A ";" inside a text becomes a space: the same byte in every supported code
// page as the same unit in UTF-16.
template <class Unit>
Unit WithoutSeparator(Unit unit) {
  return unit == Unit(';') ? Unit(' ') : unit;
}

// Copies `count` units from `from` to `to` (which may be where they stand)
// without their separators. Eight units at a time through locals, which
// overlap nothing, so that compilers can use vector instructions.
template <class Unit>
void CopyWithoutSeparators(const Unit* from, size_t count, Unit* to) {
  constexpr size_t kBlock = 8;
  size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    Unit block[kBlock];
    std::memcpy(block, from + i, sizeof block);
    for (Unit& unit : block) unit = WithoutSeparator(unit);
    std::memcpy(to + i, block, sizeof block);
  }
  for (; i < count; ++i) to[i] = WithoutSeparator(from[i]);
}

}  // namespace

RowLineFormatter::RowLineFormatter(std::vector<LabelColumn> columns, const FormatSettings& settings,
                                   const CodePage& ansi, CyrillicRecovery& recovery)
    : columns_(std::move(columns)),
      settings_(settings),
      date_time_form_(settings),
      ansi_(ansi),
      recovery_(recovery),
      pending_(ansi),
      line_(ansi) {
  for (const LabelColumn& column : columns_) {
    recoded_columns_ += column.kind == EntryKind::kRecodedText ? 1 : 0;
  }
  value_places_.resize(recoded_columns_ * kRowsPerBatch);
  values_.resize(recoded_columns_ * kRowsPerBatch);
}

void RowLineFormatter::AppendText(const LabelColumn& column, const TextValue& value) {
  if (value.null) return;
  if (value.code_page == &ansi_) {
    // The connection's bytes are the first copy's already.
    const std::string_view bytes = value.bytes;
    pending_.AppendBytes(bytes.size(),
                         [&](char* at) { CopyWithoutSeparators(bytes.data(), bytes.size(), at); });
    const auto size = static_cast<size_t>(column.field->size);
    if (column.field->fixed_length && bytes.size() < size) {
      for (size_t i = bytes.size(); i < size; ++i) pending_.AppendAscii(' ');
    }
    return;
  }
  const auto size = static_cast<size_t>(column.field->size);
  size_t characters = 0;
  if (value.code_page == nullptr) {
    // UTF-8: straight into a line of bytes as far as the ANSI code page holds
    // its characters (one pass, no unit in between); the rest, if any, as
    // runs of ASCII bytes and each other character's units. No character but
    // ASCII is a separator.
    std::string_view rest = value.bytes;
    if (!pending_.InUnits()) {
      pending_.AppendBytesUpTo(rest.size(), [&](char* at) {
        size_t taken = 0;
        characters = ansi_.EncodeUtf8HeldPrefix(rest, size, at, taken);
        CopyWithoutSeparators(at, characters, at);
        rest.remove_prefix(taken);
        return characters;
      });
    }
    characters += ReadUtf8Characters(
        rest, size - characters,
        [&](std::string_view run) {
          pending_.AppendBytes(
              run.size(), [&](char* at) { CopyWithoutSeparators(run.data(), run.size(), at); });
        },
        [&](const char16_t* units, int count) {
          for (int i = 0; i < count; ++i) pending_.AppendUnit(units[i]);
        });
  } else {
    // Another single-byte set than the connection's.
    text_.clear();
    ::AppendText(*column.field, value, text_);
    CopyWithoutSeparators(text_.data(), text_.size(), text_.data());
    pending_.AppendUnits(text_);
    return;
  }
  if (column.field->fixed_length && characters < size) {
    for (size_t i = characters; i < size; ++i) pending_.AppendAscii(' ');
  }
}

void RowLineFormatter::Add(const RowSource& rows) {
  // Locals, which stay in registers across the row source's calls, where the
  // members would be loaded again after each.
  const LabelColumn* const columns = columns_.data();
  const size_t column_count = columns_.size();
  const FormatSettings& settings = settings_;
  const LocaleDateTimeForm& date_time_form = date_time_form_;
  LineText& line = pending_;
  for (size_t c = 0; c < column_count; ++c) {
    if (c > 0) line.AppendAscii(';');
    const LabelColumn& column = columns[c];
    const int field = column.source;
    switch (column.kind) {
      case EntryKind::kText:
        AppendText(column, rows.Text(field));
        break;
      case EntryKind::kRecodedText: {
        // Its place in the line, and its text to recover at the flush.
        value_places_[value_count_] = line.Size();
        std::u16string& value = values_[value_count_];
        value.clear();
        ::AppendText(*column.field, rows.Text(field), value);
        CopyWithoutSeparators(value.data(), value.size(), value.data());
        ++value_count_;
        break;
      }
      case EntryKind::kInteger: {
        const int32_t value = rows.AsInteger(field);
        line.AppendWritten(MostDecimalUnits(),
                           [&](char16_t* at) { return WriteDecimal(at, value); });
        break;
      }
      case EntryKind::kNumber: {
        const CurrencyValue value = rows.AsCurrency(field);
        line.AppendWritten(kMostCurrencyUnits, [&](char16_t* at) {
          return WriteCurrencyToDotStr(at, value, settings);
        });
        break;
      }
      case EntryKind::kDate: {
        const DateTimeValue value = rows.AsDateTime(field);
        line.AppendWritten(MostDottedDateUnits(u"."),
                           [&](char16_t* at) { return WriteDateToDottedStr(at, u".", value); });
        break;
      }
      case EntryKind::kDateTime: {
        const DateTimeValue value = rows.AsDateTime(field);
        line.AppendWritten(date_time_form.MostUnits(),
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
