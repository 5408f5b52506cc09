#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/attachment.h"
#include "db/client_library.h"
#include "db/database_error.h"
#include "db/field_value.h"
#include "db/row_source.h"
#include "db/row_store.h"

/// A select statement on an attachment, run in one transaction (`IBQuery1`),
/// and, while open, the row source of its result. Rows are fetched one at a
/// time as navigation first needs them and every fetched row stays in memory
/// until the query closes, so First never runs the statement again.
/// Owns the prepared statement. Made by its transaction (Transaction::AddQuery),
/// which holds it and closes it before the transaction ends.
class Query final : public RowSource {
 public:
  /// A query on `attachment` that runs in the transaction whose handle is
  /// `transaction`; `name` prefixes the query's own error texts ("IBQuery1:
  /// Field 'X' not found"). Both must outlive it.
  Query(Attachment& attachment, ClientHandle& transaction, std::u16string name);
  ~Query() override;
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  /// Sets the statement text; ":NAME" outside quotes marks a named input
  /// parameter. Closes the query and discards the earlier parameters.
  void SetSql(std::u16string text);
  const std::u16string& Sql() const { return sql_; }
  /// Binds a 32-bit integer to every use of the named parameter (letter case
  /// ignored); throws ClientError when the text names no such parameter.
  void SetParamInteger(std::u16string_view name, int32_t value);

  /// Prepares the statement in the connection's SQL dialect, binds the
  /// parameters (one never set is NULL), executes it, builds the field list
  /// and moves to the first row. Throws ClientError when the connection is not
  /// attached or the transaction not active, ServerError when the server
  /// refuses; the query then stays closed. Does nothing when already open.
  void Open();
  /// Frees the statement and every stored row. Never fails.
  void Close() noexcept;
  bool Active() const { return statement_ != nullptr; }

  /// Rows fetched from the server so far.
  size_t FetchedRowCount() const { return rows_.RowCount(); }
  /// Bytes the stored rows take.
  size_t StoredBytes() const { return rows_.AllocatedBytes(); }

  // RowSource. While closed there are no fields and Eof is true; navigation and
  // the value accessors throw ClientError
  // "<name>: Cannot perform this operation on a closed dataset".
  int FieldCount() const override;
  const FieldInfo& Field(int index) const override;
  int FieldByName(std::u16string_view name) const override;
  /// Next (and First on a result not yet fetched) raises the ServerError of a
  /// failed fetch; the server cursor is then closed and no further row fetched.
  /// A fetched row holding a value that has no form here (a Firebird 4 INT128
  /// past 64 bits, a DECFLOAT past a double, NaN or an infinity) fails the
  /// same way, with a ConversionError that names the field; for the first row
  /// it is raised by the first move or read after the open, not by Open.
  void First() override;
  void Next() override;
  bool Eof() const override;
  std::u16string AsString(int field) const override;
  void AppendString(int field, std::u16string& out) const override;
  int32_t AsInteger(int field) const override;
  CurrencyValue AsCurrency(int field) const override;
  DateTimeValue AsDateTime(int field) const override;

 private:
  struct Statement;
  struct Parameter {
    std::u16string name;
    std::optional<int32_t> value;
  };

  // Open's steps, in this order; a failure leaves the query closed.
  void Prepare();
  std::unique_ptr<Statement> PrepareStatement() const;  // a select, or ClientError
  void BindParameters(Statement& statement) const;
  void DescribeColumns(Statement& statement);          // the fetch buffer and the field list
  void Execute(std::unique_ptr<Statement> statement);  // and fetches the first row
  void CheckOpen() const;
  void CheckField(int field) const;
  void CheckRowReadable() const;  // raises the first row's unreadable value
  bool FetchRow();
  void ReadWideValues();  // of the row just fetched, into their Firebird 3 forms
  void MoveTo(size_t row);
  // The current row's value of a checked field, for the value accessors.
  FieldValue ValueOf(int field) const;

  Attachment& attachment_;
  ClientHandle& transaction_;  // the handle its transaction owns
  std::u16string name_;
  std::u16string sql_;
  std::u16string prepared_text_;  // ":NAME" replaced by "?"
  std::vector<Parameter> parameters_;
  std::vector<size_t> parameter_uses_;  // parameter index of each "?", in order

  std::unique_ptr<Statement> statement_;
  std::vector<FieldInfo> fields_;
  std::vector<FieldAccess> access_;
  RowStore rows_;
  std::vector<FetchedValue> fetched_;  // the fetch buffer as one row, reused
  size_t current_ = 0;
  const std::byte* current_row_ = nullptr;  // nullptr while there is no row
  bool eof_ = true;
  std::optional<ConversionError> unreadable_first_row_;
};
