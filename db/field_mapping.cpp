/*
 * Turns the server's description of an output column into the field that rows are read through.
 * The type code picks the field type; for integers the scale, and in one case the dialect, decides
 * between an integer, a decimal and a float. The static_asserts stop the build when a code here
 * differs from the client header's.
 */
#include "db/field_mapping.h"

#include <ibase.h>

#include "text/firebird_character_set.h"

// The codes are the client API's own, which its header names SQL_*; only
// kBoolean has no name there.
static_assert(sql_type::kVarying == SQL_VARYING);
static_assert(sql_type::kText == SQL_TEXT);
static_assert(sql_type::kDouble == SQL_DOUBLE);
static_assert(sql_type::kFloat == SQL_FLOAT);
static_assert(sql_type::kLong == SQL_LONG);
static_assert(sql_type::kShort == SQL_SHORT);
static_assert(sql_type::kTimestamp == SQL_TIMESTAMP);
static_assert(sql_type::kBlob == SQL_BLOB);
static_assert(sql_type::kTime == SQL_TYPE_TIME);
static_assert(sql_type::kDate == SQL_TYPE_DATE);
static_assert(sql_type::kInt64 == SQL_INT64);
static_assert(sql_type::kFirebirdBoolean == SQL_BOOLEAN);

namespace {

// A decimal's size is its count of digits after the point.
FieldInfo Scaled(FieldType type, int scale) {
  FieldInfo field;
  field.type = type;
  // Decimal scales come as negative exponents: scale -2 gives size 2.
  field.size = -scale;
  return field;
}

FieldInfo Plain(FieldType type, int size = 0) {
  FieldInfo field;
  field.type = type;
  field.size = size;
  return field;
}

}  // namespace

int BytesPerCharacter(int character_set) {
  const FirebirdCharacterSet* set = FindFirebirdCharacterSet(character_set);
  // MapColumn divides by this result, so an unknown set must not give 0.
  return set == nullptr ? 1 : set->bytes_per_character;
}

FieldInfo MapColumn(const ColumnDescription& column, int dialect) {
  const int scale = column.scale;
  switch (column.sql_type) {
    case sql_type::kVarying:
    case sql_type::kText: {
      // The high byte of a text sub-type is the collation, which is dropped here.
      const int character_set = column.sub_type & 0xFF;
      // The length counts bytes and the size characters: 40 bytes at 4 a character give 10.
      FieldInfo field =
          Plain(FieldType::ftWideString, column.length / BytesPerCharacter(character_set));
      field.fixed_length = column.sql_type == sql_type::kText;
      field.character_set = character_set;
      return field;
    }
    case sql_type::kDouble:
    case sql_type::kFloat:
      return Plain(FieldType::ftFloat);
    case sql_type::kShort:
      if (scale == 0) return Plain(FieldType::ftSmallint);
      return Scaled(FieldType::ftBCD, scale);
    case sql_type::kLong:
      if (scale == 0) return Plain(FieldType::ftInteger);
      // Up to four decimals fit a currency's ten-thousandths, so scale -4 is still ftBCD while -5
      // falls through to the wider forms.
      if (scale >= -4) return Scaled(FieldType::ftBCD, scale);
      // FieldValue::FloatValue then divides the stored integer: 1234567 at scale -5 reads as
      // 12.34567.
      if (dialect == 1) return Plain(FieldType::ftFloat);
      return Scaled(FieldType::ftFMTBcd, scale);
    case sql_type::kInt64:
      if (scale == 0) return Plain(FieldType::ftLargeint);
      if (scale >= -4) return Scaled(FieldType::ftBCD, scale);
      return Scaled(FieldType::ftFMTBcd, scale);
    case sql_type::kTimestamp:
      return Plain(FieldType::ftDateTime);
    case sql_type::kTime:
      return Plain(FieldType::ftTime);
    case sql_type::kDate:
      return Plain(FieldType::ftDate);
    case sql_type::kBlob:
      // Blob sub-type 1 is text.
      return Plain(column.sub_type == 1 ? FieldType::ftMemo : FieldType::ftBlob, 8);
    case sql_type::kBoolean:
    case sql_type::kFirebirdBoolean:
      return Plain(FieldType::ftBoolean);
    default:
      // LabelCursor::DescribeColumns leaves such a column out of its fields.
      return Plain(FieldType::ftUnknown);
  }
}
