#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/field_value.h"
#include "db/row_source.h"
#include "db/transaction.h"

/// The relation or selectable procedure that an operation code names: a
/// plain SQL identifier, placed in the statement unquoted, so that the server
/// resolves it as an ordinary name (letter case ignored). A code that contains
/// "P_DANE" (letter case kept) names a procedure, called with the package
/// number and 0.
class LabelSource {
 public:
  /// Throws ClientError "Operation code '<code>' is not the name of a relation
  /// or procedure" for a code that is not a plain identifier: a letter A to Z
  /// or a to z, then letters, digits, "_" or "$".
  explicit LabelSource(std::u16string_view operation_code);

  bool IsProcedure() const { return procedure_; }
  /// "select * from CODE", or "select * from CODE(?, 0)" for a procedure.
  std::u16string StatementText() const;

 private:
  std::u16string code_;
  bool procedure_;
};

/// The label data query's open result and its row source: every row of the
/// source, fetched one at a time as the reader moves, read straight from the
/// fetch buffer. Owns the prepared statement; made open, on the first row,
/// and read once, forward. Must end before its transaction and its
/// connection. Its own error texts begin with the query's name, "IBQuery1".
class LabelCursor final : public RowSource {
 public:
  /// Prepares the source's statement inside `transaction`, binds the package
  /// number (a procedure's only: the text converted by TextToInteger, as a
  /// 32-bit integer), executes it, builds the field list and fetches the first
  /// row. Throws ConversionError for a package number that is no integer,
  /// before anything reaches the server; ServerError when the server refuses
  /// (a failed first fetch included); ClientError for a text column in a
  /// character set Firebird does not have.
  LabelCursor(Connection& connection, Transaction& transaction, const LabelSource& source,
              std::u16string_view package_number);
  ~LabelCursor() override;
  LabelCursor(const LabelCursor&) = delete;
  LabelCursor& operator=(const LabelCursor&) = delete;

  // RowSource. A field position out of range throws ClientError "List index
  // out of bounds (<n>)". Next raises the ServerError of a failed fetch; the
  // server cursor is then closed and no further row fetched. A fetched row
  // holding a value that has no form here (a Firebird 4 INT128 past 64 bits,
  // a DECFLOAT past a double, NaN or an infinity) fails the same way, with a
  // ConversionError that names the field; on the first row it is raised by
  // the first AtEnd, Next or value read, not by the constructor, so that it
  // fails the export that reads it.
  int FieldCount() const override;
  const FieldInfo& Field(int index) const override;
  int FieldByName(std::u16string_view name) const override;
  bool AtEnd() const override;
  void Next() override;
  TextValue Text(int field) const override;
  int32_t AsInteger(int field) const override;
  CurrencyValue AsCurrency(int field) const override;
  DateTimeValue AsDateTime(int field) const override;

  /// The current row's value of a field in its text form: a text decoded, a
  /// number in the data layer's digits.
  std::u16string AsString(int field) const;

 private:
  struct Fetch;

  void DescribeColumns();  // the fetch buffer and the field list
  bool FetchRow();
  void ReadWideValues();  // of the row just fetched, into their Firebird 3 forms
  void CheckField(int field) const;
  void CheckRowReadable() const;  // raises the first row's unreadable value
  FieldValue ValueOf(int field) const;

  std::unique_ptr<Fetch> fetch_;
  std::vector<FieldInfo> fields_;
  std::vector<FieldAccess> access_;
  bool at_end_ = true;
  std::optional<ConversionError> unreadable_first_row_;
};
