#pragma once

#include "db/row_source.h"

/// A statement output column as the server describes it.
struct ColumnDescription {
  int sql_type = 0;  // with the nullable bit cleared
  int scale = 0;
  int sub_type = 0;
  int length = 0;  // bytes
};

/// Server type codes of the client API's statement description.
namespace sql_type {
constexpr int kVarying = 448;
constexpr int kText = 452;
constexpr int kDouble = 480;
constexpr int kFloat = 482;
constexpr int kLong = 496;
constexpr int kShort = 500;
constexpr int kTimestamp = 510;
constexpr int kBlob = 520;
constexpr int kTime = 560;
constexpr int kDate = 570;
constexpr int kInt64 = 580;
constexpr int kBoolean = 590;
// Firebird 3 describes BOOLEAN with its own code.
constexpr int kFirebirdBoolean = 32764;
}  // namespace sql_type

/// Bytes of the longest character of a column's character set (the low byte
/// of a text column's sub-type), as Firebird counts them; 1 for a number it
/// does not have.
int BytesPerCharacter(int character_set);

/// The field a column becomes in a connection of SQL dialect `dialect`: type,
/// size, fixed-length flag and a text's character set (the name is left empty). A column
/// that becomes no field gives the type ftUnknown.
FieldInfo MapColumn(const ColumnDescription& column, int dialect);
