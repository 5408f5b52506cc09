#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/date_time_value.h"
#include "db/field_type.h"

/// One field of a row source.
struct FieldInfo {
  std::u16string name;
  FieldType type = FieldType::ftUnknown;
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

/// The open label data query as the export reads it. A NULL value gives the
/// empty text, 0, or the date-time value 0.
class RowSource {
 public:
  virtual ~RowSource() = default;

  virtual int FieldCount() const = 0;
  /// Field by position, 0-based, in field-list order.
  virtual const FieldInfo& Field(int index) const = 0;
  /// Position of the first field whose name equals `name` ignoring letter case;
  /// throws Failure "IBQuery1: Field '<name>' not found" when there is none.
  virtual int FieldByName(std::u16string_view name) const = 0;

  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;

  /// Values of the current row; each throws Failure where the field has no such form.
  virtual std::u16string AsString(int field) const = 0;
  /// Appends AsString(field) to out; a row source may do it without a temporary.
  virtual void AppendString(int field, std::u16string& out) const { out += AsString(field); }
  virtual int32_t AsInteger(int field) const = 0;
  virtual CurrencyValue AsCurrency(int field) const = 0;
  virtual DateTimeValue AsDateTime(int field) const = 0;
};
