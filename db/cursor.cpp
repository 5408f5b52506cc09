#include "db/cursor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "db/client_functions.h"
#include "db/database_error.h"
#include "db/field_value.h"
#include "db/field_mapping.h"
#include "db/firebird4_types.h"
#include "text/letter_case.h"
#include "db/info_reply.h"
#include "db/number_text.h"
#include "db/sql_descriptor.h"
#include "db/status_vector.h"
#include "db/text_reading.h"
#include "db/unaligned_load.h"
#include "db/whole_alias_names.h"
#include "db/wide_number_text.h"

namespace {

constexpr ISC_STATUS kEndOfData = 100;
constexpr int kFirstDescribeColumns = 32;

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

// A column as the server described it, before the fetch asks it in another form.
struct DescribedColumn {
  int type = 0;  // without the NULL flag
  int scale = 0;
  int sub_type = 0;
  int length = 0;
};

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
void AskTextAsUtf8(XSQLVAR& var, const DescribedColumn& column) {
  constexpr int kUtf8 = 4;
  constexpr int kLongestVarchar = 32765;
  const int characters = column.length / BytesPerCharacter(column.sub_type & 0xFF);
  var.sqltype = SQL_VARYING;
  var.sqlsubtype = kUtf8;
  var.sqllen = static_cast<ISC_SHORT>(std::min(characters * 4, kLongestVarchar));
}

}  // namespace

/// The prepared statement with its descriptors and buffers. Owns the
/// statement handle, which it frees (DSQL_drop) when destroyed.
struct Cursor::Statement {
  Statement(const ClientFunctions& functions, const CodePage& text_code_page,
            unsigned short sql_dialect)
      : api(functions), code_page(text_code_page), dialect(sql_dialect) {}
  ~Statement() {
    if (handle != ClientHandle{}) {
      // Freeing can fail only when the connection is already gone.
      StatusVector ignored;
      api.isc_dsql_free_statement(ignored.Get(), &handle, DSQL_drop);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void CloseCursor() {
    if (!cursor_open) return;
    cursor_open = false;
    StatusVector ignored;
    api.isc_dsql_free_statement(ignored.Get(), &handle, DSQL_close);
  }

  void ThrowIfFailed(const StatusVector& status) const {
    if (status.Failed()) throw MakeServerError(api, code_page, status);
  }

  // Describes the statement's parameters (isc_dsql_describe_bind) or its
  // columns (isc_dsql_describe) into `descriptor`, which is made larger and
  // described again when it has too little room for them all.
  void Describe(decltype(ClientFunctions::isc_dsql_describe) describe, SqlDescriptor& descriptor) {
    StatusVector status;
    describe(status.Get(), &handle, dialect, descriptor.Get());
    ThrowIfFailed(status);
    if (descriptor.Count() > descriptor.Room()) {
      descriptor.Allocate(descriptor.Count());
      describe(status.Get(), &handle, dialect, descriptor.Get());
      ThrowIfFailed(status);
    }
  }

  // Where a fetch leaves one field's NULL flag and, for a VARCHAR, its length;
  // the value's place and any fixed length never change.
  struct FetchSlot {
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

  const ClientFunctions& api;
  const CodePage& code_page;  // of the statement text and of the server's messages
  const unsigned short dialect;
  ClientHandle handle{};
  SqlDescriptor input{1};
  SqlDescriptor output{kFirstDescribeColumns};
  std::vector<int32_t> input_values;
  std::vector<ISC_SHORT> input_nulls;
  std::vector<std::unique_ptr<std::byte[]>> input_buffers;
  std::unique_ptr<std::byte[]> fetch_buffer;
  std::vector<ISC_SHORT> fetch_nulls;
  std::vector<FetchSlot> fetch_slots;  // one per field
  std::vector<WideSlot> wide_slots;
  std::unique_ptr<std::byte[]> wide_values;  // 8 bytes for each of wide_slots
  std::string text;                          // the statement as prepared
  bool cursor_open = false;
};

Cursor::Cursor(Attachment& attachment, ClientHandle& transaction, std::u16string name,
               const std::u16string& text,
               const std::vector<std::optional<int32_t>>& parameters)
    : attachment_(attachment), transaction_(transaction), name_(std::move(name)) {
  std::unique_ptr<Statement> statement = PrepareStatement(text);
  BindParameters(*statement, parameters);
  DescribeColumns(*statement);
  statement_ = std::move(statement);
  ExecuteAndFetchFirst();
}

Cursor::~Cursor() = default;

std::unique_ptr<Cursor::Statement> Cursor::PrepareStatement(const std::u16string& text) const {
  const ClientFunctions& api = attachment_.Library().Functions();
  auto statement = std::make_unique<Statement>(
      api, attachment_.TextCodePage(), static_cast<unsigned short>(attachment_.SqlDialect()));
  StatusVector status;
  api.isc_dsql_alloc_statement2(status.Get(), attachment_.Handle(), &statement->handle);
  statement->ThrowIfFailed(status);
  statement->text = statement->code_page.Encode(text);
  api.isc_dsql_prepare(status.Get(), &transaction_, &statement->handle, 0,
                       statement->text.c_str(), statement->dialect, nullptr);
  statement->ThrowIfFailed(status);

  const ISC_SCHAR type_item = isc_info_sql_stmt_type;
  ISC_SCHAR type_reply[16] = {};
  api.isc_dsql_sql_info(status.Get(), &statement->handle, 1, &type_item,
                        static_cast<short>(sizeof type_reply), type_reply);
  statement->ThrowIfFailed(status);
  const ISC_LONG statement_type = InfoReplyInteger(api, type_reply, type_item).value_or(0);
  if (statement_type != isc_info_sql_stmt_select &&
      statement_type != isc_info_sql_stmt_select_for_upd) {
    throw ClientError(name_ + u": Statement does not return rows");
  }
  return statement;
}

void Cursor::BindParameters(Statement& statement,
                            const std::vector<std::optional<int32_t>>& parameters) const {
  // A bound parameter travels as a 32-bit integer, which the server converts
  // to the parameter's own type; any other is NULL.
  SqlDescriptor& input = statement.input;
  statement.Describe(statement.api.isc_dsql_describe_bind, input);
  const auto input_count = static_cast<size_t>(input.Count());
  statement.input_values.assign(input_count, 0);
  statement.input_nulls.assign(input_count, -1);
  for (int i = 0; i < input.Count(); ++i) {
    const auto index = static_cast<size_t>(i);
    XSQLVAR& var = input.Var(i);
    const std::optional<int32_t> value =
        index < parameters.size() ? parameters[index] : std::nullopt;
    if (value) {
      var.sqltype = SQL_LONG | 1;
      var.sqlscale = 0;
      var.sqlsubtype = 0;
      var.sqllen = sizeof(int32_t);
      statement.input_values[index] = *value;
      statement.input_nulls[index] = 0;
      var.sqldata = reinterpret_cast<ISC_SCHAR*>(&statement.input_values[index]);
    } else {
      var.sqltype = static_cast<ISC_SHORT>(var.sqltype | 1);
      auto& buffer = statement.input_buffers.emplace_back(
          std::make_unique<std::byte[]>(static_cast<size_t>(var.sqllen) + 2));
      var.sqldata = reinterpret_cast<ISC_SCHAR*>(buffer.get());
    }
    var.sqlind = &statement.input_nulls[index];
  }
}

void Cursor::DescribeColumns(Statement& statement) {
  SqlDescriptor& output = statement.output;
  statement.Describe(statement.api.isc_dsql_describe, output);
  const auto count = static_cast<size_t>(output.Count());

  // The columns as described, before a wide one is asked for as text.
  std::vector<DescribedColumn> described(count);
  for (size_t i = 0; i < count; ++i) {
    const XSQLVAR& var = output.Var(static_cast<int>(i));
    described[i] = {var.sqltype & ~1, var.sqlscale, var.sqlsubtype, var.sqllen};
  }
  std::vector<WideOrigin> origins(count, WideOrigin::kNone);
  if (attachment_.OdsVersion() >= kFirstOdsWithWideTypes && MayHoldWideColumns(output)) {
    origins = WideColumnOrigins(statement.api, statement.code_page, attachment_.Handle(),
                                &transaction_, statement.text, statement.dialect, output);
    AskWideColumnsAsText(output, origins);
  }
  const auto wide_count = static_cast<size_t>(std::count_if(
      origins.begin(), origins.end(), [](WideOrigin o) { return o != WideOrigin::kNone; }));
  statement.wide_values = std::make_unique<std::byte[]>(std::max<size_t>(wide_count, 1) * 8);

  std::vector<std::string> whole_names;
  if (MayHoldCutNames(output)) {
    whole_names =
        WholeAliasNames(statement.api, statement.code_page, &statement.handle, output.Count());
  }

  // Texts are read in their own character sets; the server converts those
  // whose tables it alone has to UTF8, before the fetch buffer is laid out.
  std::vector<std::optional<TextReading>> readings(count);
  for (size_t index = 0; index < count; ++index) {
    const DescribedColumn& column_type = described[index];
    if (column_type.type != SQL_TEXT && column_type.type != SQL_VARYING) continue;
    readings[index] = TextReadingOf(column_type.sub_type & 0xFF, statement.code_page);
    if (readings[index] && readings[index]->asked_as_utf8) {
      AskTextAsUtf8(output.Var(static_cast<int>(index)), column_type);
    }
  }

  const std::vector<size_t> offsets = FetchBufferOffsets(output);
  statement.fetch_buffer = std::make_unique<std::byte[]>(std::max<size_t>(offsets.back(), 1));
  statement.fetch_nulls.assign(count, 0);

  std::vector<StoredColumn> stored;
  for (size_t index = 0; index < count; ++index) {
    XSQLVAR& var = output.Var(static_cast<int>(index));
    const DescribedColumn& column_type = described[index];
    const int fetched_type = var.sqltype & ~1;
    std::byte* data = statement.fetch_buffer.get() + offsets[index];
    var.sqldata = reinterpret_cast<ISC_SCHAR*>(data);
    var.sqlind = &statement.fetch_nulls[index];
    var.sqltype = static_cast<ISC_SHORT>(var.sqltype | 1);

    const ColumnDescription column{column_type.type, column_type.scale, column_type.sub_type,
                                   column_type.length};
    FieldInfo field = MapColumn(column, attachment_.SqlDialect());
    if (field.type == FieldType::ftUnknown) continue;
    field.name = statement.code_page.Decode(
        whole_names.empty() ? XsqldaName(var.aliasname, sizeof var.aliasname, var.aliasname_length)
                            : std::string_view(whole_names[index]));
    FieldAccess access{column_type.type, column_type.scale};
    if (field.type == FieldType::ftWideString) {
      if (!readings[index]) {
        throw ClientError(name_ + u": Field '" + field.name + u"' holds texts in character set " +
                          IntegerText(field.character_set) + u", which the program cannot read");
      }
      access.text_code_page = readings[index]->code_page;
    }
    fields_.push_back(std::move(field));
    access_.push_back(access);
    const size_t field_index = fields_.size() - 1;

    if (origins[index] != WideOrigin::kNone) {
      std::byte* value = statement.wide_values.get() + statement.wide_slots.size() * 8;
      statement.wide_slots.push_back(
          Statement::WideSlot{field_index, origins[index], column_type.scale, data, value});
      statement.fetch_slots.push_back(Statement::FetchSlot{var.sqlind, nullptr});
      fetched_.push_back(FetchedValue{value, 8, false});
      stored.push_back(StoredColumn{ColumnStorage::kFixed, 8});
      continue;
    }
    const bool varying = fetched_type == SQL_VARYING;
    const auto length = static_cast<uint32_t>(var.sqllen);
    statement.fetch_slots.push_back(Statement::FetchSlot{var.sqlind, varying ? data : nullptr});
    fetched_.push_back(FetchedValue{varying ? data + 2 : data, varying ? 0 : length, false});
    const ColumnStorage storage = fetched_type == SQL_TEXT ? ColumnStorage::kPadded
                                  : varying                ? ColumnStorage::kVarying
                                                           : ColumnStorage::kFixed;
    stored.push_back(StoredColumn{storage, length});
  }
  rows_ = RowStore(std::move(stored));
}

void Cursor::ExecuteAndFetchFirst() {
  Statement& statement = *statement_;
  StatusVector status;
  SqlDescriptor& input = statement.input;
  statement.api.isc_dsql_execute2(status.Get(), &transaction_, &statement.handle,
                                  statement.dialect, input.Count() > 0 ? input.Get() : nullptr,
                                  nullptr);
  statement.ThrowIfFailed(status);
  statement.cursor_open = true;
  bool fetched = false;
  try {
    fetched = FetchRow();
  } catch (const ConversionError& unreadable) {
    // Reported by the first move or read of the row, as any later row's would
    // be: the job then fails in its export, which empties the label file.
    unreadable_first_row_ = unreadable;
    eof_ = false;
    return;
  }
  if (fetched) {
    MoveTo(0);
  } else {
    eof_ = true;
  }
}

bool Cursor::FetchRow() {
  Statement& statement = *statement_;
  if (!statement.cursor_open) return false;
  const ClientFunctions& api = statement.api;
  StatusVector status;
  const ISC_STATUS result = api.isc_dsql_fetch(
      status.Get(), &statement.handle, static_cast<unsigned short>(attachment_.SqlDialect()),
      statement.output.Get());
  if (result == 0) {
    for (size_t i = 0; i < statement.fetch_slots.size(); ++i) {
      const Statement::FetchSlot& slot = statement.fetch_slots[i];
      FetchedValue& value = fetched_[i];
      value.null = *slot.null_indicator < 0;
      if (slot.varying_length != nullptr) value.length = Load<uint16_t>(slot.varying_length);
    }
    if (!statement.wide_slots.empty()) ReadWideValues();
    rows_.Append(fetched_);
    return true;
  }
  // 335544572: the cursor is gone on the server's side, which also ends the data.
  std::optional<ServerError> error;
  if (result != kEndOfData && status.Failed() && !status.Holds(isc_dsql_cursor_err)) {
    error = MakeServerError(api, attachment_.TextCodePage(), status);
  }
  statement.CloseCursor();
  if (error) throw *error;
  return false;
}

void Cursor::ReadWideValues() {
  Statement& statement = *statement_;
  for (const Statement::WideSlot& slot : statement.wide_slots) {
    if (fetched_[slot.field].null) continue;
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
    statement.CloseCursor();
    throw ConversionError(UnwritableValueText(name_, fields_[slot.field].name,
                                              statement.code_page.Decode(text), fault, slot.scale));
  }
}

void Cursor::MoveTo(size_t row) {
  current_ = row;
  current_row_ = rows_.Row(row);
  eof_ = false;
}

void Cursor::CheckRowReadable() const {
  if (unreadable_first_row_) throw *unreadable_first_row_;
}

void Cursor::CheckField(int field) const {
  if (field < 0 || static_cast<size_t>(field) >= fields_.size()) {
    throw ClientError(u"List index out of bounds (" + IntegerText(field) + u")");
  }
}

int Cursor::FieldCount() const { return static_cast<int>(fields_.size()); }

const FieldInfo& Cursor::Field(int index) const {
  CheckField(index);
  return fields_[static_cast<size_t>(index)];
}

int Cursor::FieldByName(std::u16string_view name) const {
  return FieldPosition(fields_, name, name_);
}

void Cursor::First() {
  CheckRowReadable();
  if (rows_.RowCount() > 0 || FetchRow()) {
    MoveTo(0);
  } else {
    eof_ = true;
  }
}

void Cursor::Next() {
  CheckRowReadable();
  if (eof_) return;
  if (current_ + 1 < rows_.RowCount() || FetchRow()) {
    MoveTo(current_ + 1);
  } else {
    eof_ = true;
  }
}

bool Cursor::Eof() const { return eof_; }

FieldValue Cursor::ValueOf(int field) const {
  CheckField(field);
  CheckRowReadable();
  const auto index = static_cast<size_t>(field);
  return FieldValue(name_, fields_[index], access_[index], rows_, current_row_, field,
                    attachment_.Library().Functions());
}

void Cursor::AppendString(int field, std::u16string& out) const {
  ValueOf(field).AppendString(out);
}

std::u16string Cursor::AsString(int field) const { return ValueOf(field).AsString(); }

int32_t Cursor::AsInteger(int field) const { return ValueOf(field).AsInteger(); }

CurrencyValue Cursor::AsCurrency(int field) const { return ValueOf(field).AsCurrency(); }

DateTimeValue Cursor::AsDateTime(int field) const { return ValueOf(field).AsDateTime(); }

int FieldPosition(const std::vector<FieldInfo>& fields, std::u16string_view name,
                  std::u16string_view query_name) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (EqualIgnoringCase(fields[i].name, name)) return static_cast<int>(i);
  }
  throw ClientError(std::u16string(query_name) + u": Field '" + std::u16string(name) +
                    u"' not found");
}
