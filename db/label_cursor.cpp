#include "db/label_cursor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "db/field_mapping.h"
#include "db/number_text.h"
#include "db/private/client_api.h"
#include "db/private/firebird4_types.h"
#include "db/private/sql_descriptor.h"
#include "db/private/statement.h"
#include "db/private/unaligned_load.h"
#include "db/private/whole_alias_names.h"
#include "db/text_reading.h"
#include "db/wide_number_text.h"
#include "text/letter_case.h"

namespace {

// The user-visible name of the label query, which begins its own error texts.
constexpr std::u16string_view kQueryName = u"IBQuery1";

bool IsNamePart(char16_t c) {
  return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}

// Where each column's value lies in the one fetch buffer, a VARCHAR's length
// word first, each at an 8-byte boundary; then, last, the buffer's size.
std::vector<size_t> FetchBufferOffsets(const SqlDescriptor& output) {
  std::vector<size_t> offsets(static_cast<size_t>(output.Count()) + 1);
  size_t buffer_bytes = 0;
  for (int i = 0; i < output.Count(); ++i) {
    const XSQLVAR& var = output.Var(i);
    const bool varying = (var.sqltype & ~1) == SQL_VARYING;
    const size_t bytes = static_cast<size_t>(var.sqllen) + (varying ? 2 : 0);
    offsets[static_cast<size_t>(i)] = buffer_bytes;
    buffer_bytes += (std::max<size_t>(bytes, 1) + 7) / 8 * 8;
  }
  offsets.back() = buffer_bytes;
  return offsets;
}

// A name field of the XSQLDA: at most its size, and never past a terminator.
std::string_view XsqldaName(const char* field, size_t size, ISC_SHORT reported) {
  const auto length = std::min(static_cast<size_t>(std::max<ISC_SHORT>(reported, 0)), size);
  const std::string_view name(field, length);
  return name.substr(0, name.find('\0'));
}

// Asks the server for a text column in UTF8 (its character set number 4), as
// a VARCHAR with room for four bytes a character, as far as a VARCHAR's
// longest: a CHAR then arrives with its trailing blanks, which the reading
// cuts to its length in characters.
void AskTextAsUtf8(XSQLVAR& var, const ColumnDescription& column) {
  constexpr int kUtf8 = 4;
  constexpr int kLongestVarchar = 32765;
  const int characters = column.length / BytesPerCharacter(column.sub_type & 0xFF);
  var.sqltype = SQL_VARYING;
  var.sqlsubtype = kUtf8;
  var.sqllen = static_cast<ISC_SHORT>(std::min(characters * 4, kLongestVarchar));
}

}  // namespace

LabelSource::LabelSource(std::u16string_view operation_code) : code_(operation_code) {
  if (code_.empty() || !IsAsciiLetter(code_[0]) ||
      !std::all_of(code_.begin() + 1, code_.end(), IsNamePart)) {
    throw ClientError(u"Operation code '" + code_ +
                      u"' is not the name of a relation or procedure");
  }
  procedure_ = code_.find(u"P_DANE") != std::u16string::npos;
}

std::u16string LabelSource::StatementText() const {
  return u"select * from " + code_ + (procedure_ ? u"(?, 0)" : u"");
}

/// The statement, its fetch buffer and where the fetch leaves each field's
/// value.
struct LabelCursor::Fetch {
  Fetch(Connection& connection, Transaction& transaction, const std::u16string& text)
      : connection(connection),
        transaction(transaction),
        statement(connection, transaction, text, kQueryName) {}

  // Where a fetch leaves one field's NULL flag and, for a VARCHAR, its length;
  // the value's place and any fixed length never change.
  struct Slot {
    const ISC_SHORT* null_indicator;
    const std::byte* varying_length;  // nullptr unless VARCHAR
  };

  // A Firebird 4 INT128 or DECFLOAT field, fetched as text and kept in its
  // Firebird 3 form, a BIGINT of its scale or a DOUBLE PRECISION, in `value`.
  struct WideSlot {
    size_t field;
    WideOrigin origin;
    int scale;
    const std::byte* text;  // the VARCHAR in the fetch buffer: length, then bytes
    std::byte* value;       // 8 bytes
  };

  Connection& connection;
  Transaction& transaction;
  Statement statement;
  int32_t package_number = 0;
  ISC_SHORT package_null = 0;
  ISC_SHORT parameter_null = -1;  // any other parameter's
  std::vector<std::unique_ptr<std::byte[]>> parameter_buffers;
  std::unique_ptr<std::byte[]> buffer;
  std::vector<ISC_SHORT> nulls;
  std::vector<Slot> slots;        // one per field
  std::vector<FetchedValue> row;  // one per field: the current row's values
  std::vector<WideSlot> wide_slots;
  std::unique_ptr<std::byte[]> wide_values;  // 8 bytes for each of wide_slots
};

LabelCursor::LabelCursor(Connection& connection, Transaction& transaction,
                         const LabelSource& source, std::u16string_view package_number) {
  // Converted before the statement is prepared: a package number that is no
  // integer reaches nothing on the server.
  std::optional<int32_t> package;
  if (source.IsProcedure()) package = TextToInteger(package_number);
  fetch_ = std::make_unique<Fetch>(connection, transaction, source.StatementText());

  // A bound parameter travels as a 32-bit integer, which the server converts
  // to the parameter's own type; any other is NULL.
  SqlDescriptor& input = fetch_->statement.Input();
  for (int i = 0; i < input.Count(); ++i) {
    XSQLVAR& var = input.Var(i);
    if (i == 0 && package) {
      fetch_->package_number = *package;
      var.sqltype = SQL_LONG | 1;
      var.sqlscale = 0;
      var.sqlsubtype = 0;
      var.sqllen = sizeof(int32_t);
      var.sqldata = reinterpret_cast<ISC_SCHAR*>(&fetch_->package_number);
      var.sqlind = &fetch_->package_null;
    } else {
      var.sqltype = static_cast<ISC_SHORT>(var.sqltype | 1);
      auto& buffer = fetch_->parameter_buffers.emplace_back(
          std::make_unique<std::byte[]>(static_cast<size_t>(var.sqllen) + 2));
      var.sqldata = reinterpret_cast<ISC_SCHAR*>(buffer.get());
      var.sqlind = &fetch_->parameter_null;
    }
  }
  DescribeColumns();
  fetch_->statement.Execute();
  try {
    at_end_ = !FetchRow();
  } catch (const ConversionError& unreadable) {
    // Reported by the first move or read of the row, as any later row's would
    // be: the job then fails in its export, which empties the label file.
    unreadable_first_row_ = unreadable;
    at_end_ = false;
  }
}

LabelCursor::~LabelCursor() = default;

void LabelCursor::DescribeColumns() {
  Fetch& fetch = *fetch_;
  Statement& statement = fetch.statement;
  SqlDescriptor& output = statement.Output();
  const auto count = static_cast<size_t>(output.Count());
  const ClientFunctions& api = statement.Api();
  const CodePage& code_page = fetch.connection.TextCodePage();

  // The columns as described, before the fetch asks for some in another form.
  std::vector<ColumnDescription> described(count);
  for (size_t i = 0; i < count; ++i) {
    const XSQLVAR& var = output.Var(static_cast<int>(i));
    described[i] = {var.sqltype & ~1, var.sqlscale, var.sqlsubtype, var.sqllen};
  }
  std::vector<WideOrigin> origins(count, WideOrigin::kNone);
  if (fetch.connection.OdsVersion() >= kFirstOdsWithWideTypes && MayHoldWideColumns(output)) {
    origins =
        WideColumnOrigins(api, code_page, fetch.connection.Handle(), fetch.transaction.Handle(),
                          statement.Text(), statement.Dialect(), output);
    AskWideColumnsAsText(output, origins);
  }
  const auto wide_count = static_cast<size_t>(std::count_if(
      origins.begin(), origins.end(), [](WideOrigin o) { return o != WideOrigin::kNone; }));
  fetch.wide_values = std::make_unique<std::byte[]>(std::max<size_t>(wide_count, 1) * 8);

  // Texts are read in their own character sets; the server converts those
  // whose tables it alone has to UTF8, before the fetch buffer is laid out.
  std::vector<std::optional<TextReading>> readings(count);
  for (size_t index = 0; index < count; ++index) {
    const ColumnDescription& column = described[index];
    if (column.sql_type != SQL_TEXT && column.sql_type != SQL_VARYING) continue;
    readings[index] = TextReadingOf(column.sub_type & 0xFF, code_page);
    if (readings[index] && readings[index]->asked_as_utf8) {
      AskTextAsUtf8(output.Var(static_cast<int>(index)), column);
    }
  }

  std::vector<std::string> whole_names;
  if (MayHoldCutNames(output)) {
    whole_names = WholeAliasNames(api, code_page, &statement.Handle(), output.Count());
  }

  const std::vector<size_t> offsets = FetchBufferOffsets(output);
  fetch.buffer = std::make_unique<std::byte[]>(std::max<size_t>(offsets.back(), 1));
  fetch.nulls.assign(count, 0);

  for (size_t index = 0; index < count; ++index) {
    XSQLVAR& var = output.Var(static_cast<int>(index));
    const ColumnDescription& column = described[index];
    const int fetched_type = var.sqltype & ~1;
    std::byte* data = fetch.buffer.get() + offsets[index];
    var.sqldata = reinterpret_cast<ISC_SCHAR*>(data);
    var.sqlind = &fetch.nulls[index];
    var.sqltype = static_cast<ISC_SHORT>(var.sqltype | 1);

    FieldInfo field = MapColumn(column, fetch.connection.SqlDialect());
    if (field.type == FieldType::ftUnknown) continue;
    field.name = code_page.Decode(
        whole_names.empty() ? XsqldaName(var.aliasname, sizeof var.aliasname, var.aliasname_length)
                            : std::string_view(whole_names[index]));
    FieldAccess access{column.sql_type, column.scale};
    if (field.type == FieldType::ftWideString) {
      if (!readings[index]) {
        throw ClientError(std::u16string(kQueryName) + u": Field '" + field.name +
                          u"' holds texts in character set " + IntegerText(field.character_set) +
                          u", which the program cannot read");
      }
      access.text_code_page = readings[index]->code_page;
    }
    fields_.push_back(std::move(field));
    access_.push_back(access);
    const size_t field_index = fields_.size() - 1;

    if (origins[index] != WideOrigin::kNone) {
      std::byte* value = fetch.wide_values.get() + fetch.wide_slots.size() * 8;
      fetch.wide_slots.push_back(
          Fetch::WideSlot{field_index, origins[index], column.scale, data, value});
      fetch.slots.push_back(Fetch::Slot{var.sqlind, nullptr});
      fetch.row.push_back(FetchedValue{value, 8, true});
      continue;
    }
    const bool varying = fetched_type == SQL_VARYING;
    fetch.slots.push_back(Fetch::Slot{var.sqlind, varying ? data : nullptr});
    fetch.row.push_back(FetchedValue{varying ? data + 2 : data,
                                     varying ? 0 : static_cast<uint32_t>(var.sqllen), true});
  }
}

bool LabelCursor::FetchRow() {
  Fetch& fetch = *fetch_;
  if (!fetch.statement.Fetch()) return false;
  for (size_t i = 0; i < fetch.slots.size(); ++i) {
    const Fetch::Slot& slot = fetch.slots[i];
    FetchedValue& value = fetch.row[i];
    value.null = *slot.null_indicator < 0;
    if (slot.varying_length != nullptr) value.length = Load<uint16_t>(slot.varying_length);
  }
  if (!fetch.wide_slots.empty()) ReadWideValues();
  return true;
}

void LabelCursor::ReadWideValues() {
  Fetch& fetch = *fetch_;
  for (const Fetch::WideSlot& slot : fetch.wide_slots) {
    if (fetch.row[slot.field].null) continue;
    const std::string_view text(reinterpret_cast<const char*>(slot.text + 2),
                                Load<uint16_t>(slot.text));
    WideNumberFault fault;
    if (slot.origin == WideOrigin::kInt128) {
      const ScaledIntegerReading reading = ReadScaledInteger(text, slot.scale);
      std::memcpy(slot.value, &reading.value, sizeof reading.value);
      fault = reading.fault;
    } else {
      const DoubleReading reading = ReadDecFloatAsDouble(text);
      std::memcpy(slot.value, &reading.value, sizeof reading.value);
      fault = reading.fault;
    }
    if (fault == WideNumberFault::kNone) continue;
    // No later row is fetched, as after a failed fetch.
    fetch.statement.CloseCursor();
    throw ConversionError(UnwritableValueText(kQueryName, fields_[slot.field].name,
                                              fetch.connection.TextCodePage().Decode(text), fault,
                                              slot.scale));
  }
}

void LabelCursor::CheckRowReadable() const {
  if (unreadable_first_row_) throw *unreadable_first_row_;
}

void LabelCursor::CheckField(int field) const {
  if (field < 0 || static_cast<size_t>(field) >= fields_.size()) {
    throw ClientError(u"List index out of bounds (" + IntegerText(field) + u")");
  }
}

int LabelCursor::FieldCount() const { return static_cast<int>(fields_.size()); }

const FieldInfo& LabelCursor::Field(int index) const {
  CheckField(index);
  return fields_[static_cast<size_t>(index)];
}

int LabelCursor::FieldByName(std::u16string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (EqualIgnoringCase(fields_[i].name, name)) return static_cast<int>(i);
  }
  throw ClientError(std::u16string(kQueryName) + u": Field '" + std::u16string(name) +
                    u"' not found");
}

bool LabelCursor::AtEnd() const {
  CheckRowReadable();
  return at_end_;
}

void LabelCursor::Next() {
  CheckRowReadable();
  if (at_end_) return;
  at_end_ = !FetchRow();
}

FieldValue LabelCursor::ValueOf(int field) const {
  CheckField(field);
  CheckRowReadable();
  const auto index = static_cast<size_t>(field);
  // Past the last row there is no row: every value is NULL.
  static const FetchedValue kNoRow;
  return FieldValue(kQueryName, fields_[index], access_[index],
                    at_end_ ? kNoRow : fetch_->row[index], fetch_->statement.Api());
}

TextValue LabelCursor::Text(int field) const { return ValueOf(field).Text(); }

std::u16string LabelCursor::AsString(int field) const { return ValueOf(field).AsString(); }

int32_t LabelCursor::AsInteger(int field) const { return ValueOf(field).AsInteger(); }

CurrencyValue LabelCursor::AsCurrency(int field) const { return ValueOf(field).AsCurrency(); }

DateTimeValue LabelCursor::AsDateTime(int field) const { return ValueOf(field).AsDateTime(); }
