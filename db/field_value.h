#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/date_time_value.h"
#include "db/row_source.h"
#include "db/row_store.h"
#include "db/wide_number_text.h"

class CodePage;
struct ClientFunctions;

/// How a field's stored bytes are read: the server's column type (without its
/// NULL flag), its decimal scale and, for a text, the code page of its bytes
/// (nullptr: UTF-8).
struct FieldAccess {
  int sql_type = 0;
  int scale = 0;
  const CodePage* text_code_page = nullptr;
};

/// One field of a stored row, and its conversions into the forms a row source
/// gives: text, 32-bit integer, currency (ten-thousandths) and date-time. A
/// NULL value gives the empty text, 0 or the date-time 0. A view: it must not
/// outlive the row store, the field's description or the client library
/// (which decodes the server's dates).
class FieldValue {
 public:
  /// `row` is the row store's block of the row, or nullptr when there is none;
  /// `query_name` begins the text of a value that has no form here.
  FieldValue(std::u16string_view query_name, const FieldInfo& info, FieldAccess access,
             const RowStore& rows, const std::byte* row, int field, const ClientFunctions& api)
      : query_name_(query_name),
        info_(info),
        access_(access),
        rows_(rows),
        row_(row),
        field_(field),
        api_(api) {}

  /// Appends the text form; a text field's bytes are decoded in their code
  /// page or as UTF-8, at most its size in characters, and a CHAR is filled
  /// with blanks to its size. Throws
  /// ClientError "Cannot access field '<name>' as type String" for a field
  /// without a text form.
  void AppendString(std::u16string& out) const;
  std::u16string AsString() const;
  /// The value as a 32-bit integer: the low 32 bits of an integer, a decimal or
  /// float rounded half to even (a float from its exact value, past 64 bits
  /// an error), a text read by TextToInteger. Throws ConversionError or
  /// ClientError "... as type Integer".
  int32_t AsInteger() const;
  /// The value in ten-thousandths, a float's rounded once from its exact
  /// value, half to even. Throws ClientError, or ConversionError "<query>:
  /// Field '<name>' holds <value>, which is past the range of a 64-bit
  /// integer with 4 decimal places" for a value past that count.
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
  // A non-NULL float times `multiplier`, rounded; past 64 bits an error whose
  // text names the range of a 64-bit integer at `scale`.
  int64_t RoundedFloat(uint32_t multiplier, int scale) const;
  [[noreturn]] void RaisePastRange(std::u16string_view value, WideNumberFault fault,
                                   int scale) const;
  DateTimeValue DateTimeOf() const;
  [[noreturn]] void RaiseAccessError(std::u16string_view type) const;

  const std::u16string_view query_name_;
  const FieldInfo& info_;
  const FieldAccess access_;
  const RowStore& rows_;
  const std::byte* const row_;
  const int field_;
  const ClientFunctions& api_;
};
