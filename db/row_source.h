#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/date_time_value.h"
#include "db/field_type.h"

class CodePage;

/// One field of a row source.
struct FieldInfo {
  std::u16string name;
  FieldType type = FieldType::ftUnknown;
  /// A text's length in characters; a decimal's digits after the point.
  int size = 0;
  bool fixed_length = false;
  /// A text's character set, by Firebird's number: NONE (0), the set of a
  /// column that declares none, for every other field.
  int character_set = 0;
};

/// Whether a field's texts are bytes without a character set of their own
/// (NONE or OCTETS), which the connection's code page reads.
inline bool HoldsUndeclaredText(const FieldInfo& field) {
  return field.character_set == 0 || field.character_set == 1;
}

/// A text field's value on the current row, its bytes as the server sent
/// them: a VARCHAR's at most its size, a CHAR's filled as the server fills it
/// (UTF-8 without the blanks past its characters). Valid until the row source
/// moves.
struct TextValue {
  std::string_view bytes;
  /// The code page of bytes that are one character each; nullptr for UTF-8.
  const CodePage* code_page = nullptr;
  bool null = true;
};

/// Appends a text field's value as UTF-16: at most `field.size` characters
/// (a character past U+FFFF counts once), a CHAR filled with blanks to it.
/// Nothing for NULL.
void AppendText(const FieldInfo& field, const TextValue& value, std::u16string& out);

/// The rows of the label data query as the export reads them: once, forward,
/// from the first row on. A NULL value gives the empty text, 0, or the
/// date-time value 0.
class RowSource {
 public:
  virtual ~RowSource() = default;

  virtual int FieldCount() const = 0;
  /// Field by position, 0-based, in field-list order.
  virtual const FieldInfo& Field(int index) const = 0;
  /// Position of the first field whose name equals `name` ignoring letter case;
  /// throws Failure "IBQuery1: Field '<name>' not found" when there is none.
  virtual int FieldByName(std::u16string_view name) const = 0;

  /// True when there is no current row: the result is empty, or Next has gone
  /// past its last row.
  virtual bool AtEnd() const = 0;
  /// The next row becomes the current one, if there is one.
  virtual void Next() = 0;

  /// Values of the current row; each throws Failure where the field has no
  /// such form.
  virtual TextValue Text(int field) const = 0;
  virtual int32_t AsInteger(int field) const = 0;
  virtual CurrencyValue AsCurrency(int field) const = 0;
  virtual DateTimeValue AsDateTime(int field) const = 0;
};
