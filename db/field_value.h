#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "db/date_time_value.h"
#include "db/row_source.h"
#include "db/row_store.h"

class CodePage;
struct ClientFunctions;

/// How a field's stored bytes are read: the server's column type (without its
/// NULL flag) and its decimal scale.
struct FieldAccess {
  int sql_type = 0;
  int scale = 0;
};

/// One field of a stored row, and its conversions into the forms a row source
/// gives: text, 32-bit integer, currency (ten-thousandths) and date-time. A
/// NULL value gives the empty text, 0 or the date-time 0. A view: it must not
/// outlive the row store, the field's description, the client library (which
/// decodes the server's dates) or the code page of its texts.
class FieldValue {
 public:
  /// `row` is the row store's block of the row, or nullptr when there is none.
  FieldValue(const FieldInfo& info, FieldAccess access, const RowStore& rows,
             const std::byte* row, int field, const ClientFunctions& api,
             const CodePage& text_code_page)
      : info_(info),
        access_(access),
        rows_(rows),
        row_(row),
        field_(field),
        api_(api),
        text_code_page_(text_code_page) {}

  /// Appends the text form; a text field's bytes are decoded in the
  /// connection's code page, a CHAR gets its trailing blanks back. Throws
  /// ClientError "Cannot access field '<name>' as type String" for a field
  /// without a text form.
  void AppendString(std::u16string& out) const;
  std::u16string AsString() const;
  /// The value as a 32-bit integer: the low 32 bits of an integer, a decimal or
  /// float rounded half to even, a text read by TextToInteger. Throws
  /// ConversionError or ClientError "... as type Integer".
  int32_t AsInteger() const;
  /// The value in ten-thousandths, rounded half to even. Throws ConversionError
  /// ("BCD overflow", "Invalid floating point operation") or ClientError.
  CurrencyValue AsCurrency() const;
  /// A date, time or timestamp as days from 30 December 1899. Throws
  /// ClientError "... as type DateTime" for any other type.
  DateTimeValue AsDateTime() const;

 private:
  bool IsNull() const { return row_ == nullptr || rows_.IsNull(row_, field_); }
  void AppendText(std::u16string& out) const;  // a text field; nothing for NULL
  int64_t StoredInteger() const;
  int64_t TenThousandths() const;  // a non-NULL integer or BCD field
  double FloatValue() const;
  DateTimeValue DateTimeOf() const;
  [[noreturn]] void RaiseAccessError(std::u16string_view type) const;

  const FieldInfo& info_;
  const FieldAccess access_;
  const RowStore& rows_;
  const std::byte* const row_;
  const int field_;
  const ClientFunctions& api_;
  const CodePage& text_code_page_;
};
