/*
 * Settles the layout of the label lines before any row is read: LabelColumns walks the fields,
 * drops the excluded ones and, through EntryKindOf, ties each remaining one to a source field and
 * a way of making its entry. The header is built in the same pass, so its names and the columns
 * keep the same order and number.
 */
#include "export/label_column.h"

#include <array>
#include <string_view>

#include "text/letter_case.h"

namespace {

using namespace std::string_view_literals;

// Sized by the compiler: a hand-typed size one too large would add an empty
// marker, which every name holds.
constexpr std::array kRecodedMarkers = {
    u"_ROS"sv, u"_UKR"sv, u"_1R"sv, u"_1U"sv, u"_2R"sv, u"_2U"sv, u"_3R"sv, u"_3U"sv, u"_4R"sv,
    u"_4U"sv,  u"_5R"sv,  u"_5U"sv, u"_6R"sv, u"_6U"sv, u"_7R"sv, u"_7U"sv, u"_8R"sv, u"_8U"sv};

}  // namespace

bool IsRecodedFieldName(std::u16string_view name) {
  for (auto marker : kRecodedMarkers) {
    // The marker may stand anywhere in the name, not just at its end.
    if (name.find(marker) != std::u16string_view::npos) return true;
  }
  return false;
}

bool IsExcludedFieldName(std::u16string_view name) { return UpperCaseAscii(name) == u"ILOSC"; }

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
      // Such a field still keeps its column and its name in the header.
      return EntryKind::kEmpty;
  }
}

std::vector<LabelColumn> LabelColumns(const RowSource& rows, std::u16string& header) {
  std::vector<LabelColumn> columns;
  for (int i = 0; i < rows.FieldCount(); ++i) {
    const FieldInfo& field = rows.Field(i);
    if (IsExcludedFieldName(field.name)) continue;
    // With duplicate names the lookup may find another field than i, so kind and pointer both come
    // from the source.
    const int source = rows.FieldByName(field.name);
    columns.push_back({source, EntryKindOf(rows.Field(source)), &rows.Field(source)});
    // Counted in columns, not by i, so an excluded first field leaves no leading separator.
    if (columns.size() > 1) header += u';';
    header += UpperCaseAscii(field.name);
  }
  return columns;
}
