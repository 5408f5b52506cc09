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
#include "db/cursor.h"
#include "db/row_source.h"

/// A select statement on an attachment, run in one transaction (`IBQuery1`):
/// its text and named parameters and, while open, the cursor of its result,
/// through which it is the row source. Made by its transaction
/// (Transaction::AddQuery), which holds it and closes it before the
/// transaction ends.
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

  /// Opens the cursor of the statement (one parameter never set is NULL).
  /// Throws ClientError when the connection is not attached or the
  /// transaction not active, and the cursor's errors; the query then stays
  /// closed. Does nothing when already open.
  void Open();
  /// Frees the statement and every stored row. Never fails.
  void Close() noexcept;
  bool Active() const { return cursor_ != nullptr; }
  /// The open cursor, the row source that a reader of every row takes (the
  /// export), so that each value is read without this query's forwarding.
  /// Throws the closed dataset's ClientError when closed.
  Cursor& Rows() const;

  /// Rows fetched from the server so far.
  size_t FetchedRowCount() const { return cursor_ ? cursor_->FetchedRowCount() : 0; }
  /// Bytes the stored rows take.
  size_t StoredBytes() const { return cursor_ ? cursor_->StoredBytes() : 0; }

  // RowSource: the open cursor's. While closed there are no fields and Eof is
  // true; navigation and the value accessors throw ClientError
  // "<name>: Cannot perform this operation on a closed dataset".
  int FieldCount() const override;
  const FieldInfo& Field(int index) const override;
  int FieldByName(std::u16string_view name) const override;
  void First() override;
  void Next() override;
  bool Eof() const override;
  std::u16string AsString(int field) const override;
  void AppendString(int field, std::u16string& out) const override;
  int32_t AsInteger(int field) const override;
  CurrencyValue AsCurrency(int field) const override;
  DateTimeValue AsDateTime(int field) const override;

 private:
  struct Parameter {
    std::u16string name;
    std::optional<int32_t> value;
  };

  Attachment& attachment_;
  ClientHandle& transaction_;  // the handle its transaction owns
  std::u16string name_;
  std::u16string sql_;
  std::u16string prepared_text_;  // ":NAME" replaced by "?"
  std::vector<Parameter> parameters_;
  std::vector<size_t> parameter_uses_;  // parameter index of each "?", in order
  std::unique_ptr<Cursor> cursor_;
};
