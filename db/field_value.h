#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/date_time_value.h"
#include "db/row_source.h"
#include "db/wide_number_text.h"

class CodePage;
struct ClientFunctions;

/// One fetched value as the fetch buffer holds it: NULL, or where its bytes
/// lie and, for a text, how many there are (a VARCHAR's actual length, a
/// CHAR's whole width).
struct FetchedValue {
  const std::byte* data = nullptr;
  uint32_t length = 0;
  bool null = true;
};

/// How a field's stored bytes are read: the server's column type (without its
/// NULL flag), its decimal scale and, for a text, the code page of its bytes
/// (nullptr: UTF-8).
struct FieldAccess {
  int sql_type = 0;
  int scale = 0;
  const CodePage* text_code_page = nullptr;
};

/// One field of the current row, read where the fetch left it, and its
/// conversions into the forms a row source gives: text, 32-bit integer,
/// currency (ten-thousandths) and date-time. A NULL value gives the empty
/// text, 0 or the date-time 0. A view: it must not outlive the fetch buffer's
/// row, the field's description or the client library (which decodes the
/// server's dates).
class FieldValue {
 public:
  /// `query_name` begins the text of a value that has no form here.
  FieldValue(std::u16string_view query_name, const FieldInfo& info, const FieldAccess& access,
             const FetchedValue& fetched, const ClientFunctions& api)
      : query_name_(query_name), info_(info), access_(access), fetched_(fetched), api_(api) {}

  /// A text field's bytes and their reading (AppendText decodes them).
  /// Throws ClientError "Cannot access field '<name>' as type String" for any
  /// other field.
  TextValue Text() const;
  /// The text form: a text decoded, a number in the data layer's digits.
  /// Throws ClientError "... as type String" for a field without one.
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
  bool IsNull() const { return fetched_.null; }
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
  const FieldAccess& access_;
  const FetchedValue& fetched_;
  const ClientFunctions& api_;
};
