#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/attachment.h"
#include "db/client_handle.h"
#include "db/database_error.h"
#include "db/field_value.h"
#include "db/row_source.h"
#include "db/row_store.h"

/// The open result of one select statement, and its row source: owns the
/// prepared statement with its server cursor and every row fetched from it.
/// Rows are fetched one at a time as navigation first needs them and every
/// fetched row stays in memory as long as the cursor, so First never runs the
/// statement again. It is made open and never reopened; destroying it frees
/// the statement. Must end before its transaction and its attachment.
class Cursor final : public RowSource {
 public:
  /// Prepares `text` ("?" for each parameter) in the attachment's SQL dialect
  /// inside the transaction whose handle is `transaction`, binds `parameters`
  /// (a value for each "?" in order; nothing, or a missing one, is NULL),
  /// executes it, builds the field list and moves to the first row. Throws
  /// ClientError "<name>: Statement does not return rows" for a statement
  /// other than a select, ServerError when the server refuses; nothing is
  /// then left open on the server. `name` prefixes its own error texts.
  Cursor(Attachment& attachment, ClientHandle& transaction, std::u16string name,
         const std::u16string& text, const std::vector<std::optional<int32_t>>& parameters);
  ~Cursor() override;
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  /// Rows fetched from the server so far.
  size_t FetchedRowCount() const { return rows_.RowCount(); }
  /// Bytes the stored rows take.
  size_t StoredBytes() const { return rows_.AllocatedBytes(); }

  // RowSource. A field position out of range throws ClientError "List index
  // out of bounds (<n>)".
  int FieldCount() const override;
  const FieldInfo& Field(int index) const override;
  int FieldByName(std::u16string_view name) const override;
  /// Next (and First on a result not yet fetched) raises the ServerError of a
  /// failed fetch; the server cursor is then closed and no further row fetched.
  /// A fetched row holding a value that has no form here (a Firebird 4 INT128
  /// past 64 bits, a DECFLOAT past a double, NaN or an infinity) fails the
  /// same way, with a ConversionError that names the field; for the first row
  /// it is raised by the first move or read after the open, not by the
  /// constructor.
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

  // The constructor's steps, in this order.
  std::unique_ptr<Statement> PrepareStatement(const std::u16string& text) const;
  void BindParameters(Statement& statement,
                      const std::vector<std::optional<int32_t>>& parameters) const;
  void DescribeColumns(Statement& statement);  // the fetch buffer and the field list
  void ExecuteAndFetchFirst();
  void CheckField(int field) const;
  void CheckRowReadable() const;  // raises the first row's unreadable value
  bool FetchRow();
  void ReadWideValues();  // of the row just fetched, into their Firebird 3 forms
  void MoveTo(size_t row);
  // The current row's value of a checked field, for the value accessors.
  FieldValue ValueOf(int field) const;

  Attachment& attachment_;
  ClientHandle& transaction_;  // the handle its transaction owns
  const std::u16string name_;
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

/// The position of the first of `fields` whose name equals `name` ignoring
/// letter case; throws ClientError "<query_name>: Field '<name>' not found"
/// when there is none.
int FieldPosition(const std::vector<FieldInfo>& fields, std::u16string_view name,
                  std::u16string_view query_name);
