#include "export/label_column.h"

#include <array>

#include "text/letter_case.h"

namespace {

constexpr std::array<std::u16string_view, 18> kRecodedMarkers = {
    u"_ROS", u"_UKR", u"_1R", u"_1U", u"_2R", u"_2U", u"_3R", u"_3U", u"_4R",
    u"_4U",  u"_5R",  u"_5U", u"_6R", u"_6U", u"_7R", u"_7U", u"_8R", u"_8U"};

}  // namespace

bool IsRecodedFieldName(std::u16string_view name) {
  for (auto marker : kRecodedMarkers) {
    if (name.find(marker) != std::u16string_view::npos) return true;
  }
  return false;
}

bool IsExcludedFieldName(std::u16string_view name) {
  return UpperCaseAscii(name) == u"ILOSC";
}

EntryKind EntryKindOf(const FieldInfo& field) {
  switch (field.type) {
    case FieldType::ftString:
    case FieldType::ftWideString:
      // A text in a declared set is already its characters: recovery would
      // turn them into question marks.
      return IsRecodedFieldName(field.name) && HoldsUndeclaredText(field) ? EntryKind::kRecodedText
                                                                         : EntryKind::kText;
    case FieldType::ftSmallint:
    case FieldType::ftInteger:
      return EntryKind::kInteger;
    case FieldType::ftFloat:
    case FieldType::ftCurrency:
    case FieldType::ftBCD:
      return EntryKind::kNumber;
    case FieldType::ftDate:
      return EntryKind::kDate;
    case FieldType::ftDateTime:
    case FieldType::ftTimeStamp:
      return EntryKind::kDateTime;
    default:
      return EntryKind::kEmpty;
  }
}

std::vector<LabelColumn> LabelColumns(const RowSource& rows, std::u16string& header) {
  std::vector<LabelColumn> columns;
  for (int i = 0; i < rows.FieldCount(); ++i) {
    const FieldInfo& field = rows.Field(i);
    if (IsExcludedFieldName(field.name)) continue;
    const int source = rows.FieldByName(field.name);
    columns.push_back({source, EntryKindOf(rows.Field(source))});
    if (columns.size() > 1) header += u';';
    header += UpperCaseAscii(field.name);
  }
  return columns;
}
