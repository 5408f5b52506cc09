#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/row_source.h"

/// How an included field's entry is made, decided once per export.
enum class EntryKind { kText, kRecodedText, kInteger, kNumber, kDate, kDateTime, kEmpty };

/// One column of the label file.
struct LabelColumn {
  int source;  // the field that a lookup by this field's own name finds
  EntryKind kind;
  const FieldInfo* field;  // the source's, as long as the row source lives
};

/// True when a field of this name holds Russian or Ukrainian text (one of the
/// markers _ROS, _UKR, _1R, _1U ... _8R, _8U, with letter case).
bool IsRecodedFieldName(std::u16string_view name);

/// True when a field of this name is left out of the label file: ILOSC, with
/// the letters a to z upper-cased.
bool IsExcludedFieldName(std::u16string_view name);

/// How a field's entry is made: its text (recovered when its name is marked
/// and its column declares no character set),
/// its integer, number, date or date-time form, or nothing for any other type.
EntryKind EntryKindOf(const FieldInfo& field);

/// The label file's columns: every field of the row source but the excluded
/// ones, in field order, each filled from the field that a lookup by its name
/// finds and made as that field's type asks. `header` gets the header line:
/// their names with a to z upper-cased, ";" between. Throws what the row
/// source's field lookup throws.
std::vector<LabelColumn> LabelColumns(const RowSource& rows, std::u16string& header);
