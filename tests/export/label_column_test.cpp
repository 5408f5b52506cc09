#include "export/label_column.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/export/memory_row_source.h"
#include "text/utf.h"

namespace {

FieldInfo F(std::u16string name, FieldType type) { return FieldInfo{std::move(name), type}; }

TEST(LabelFieldNames, RecodingMarkersAndExclusion) {
  for (auto name : {u"SKLAD_3R", u"NAZWA_ROS", u"X_UKR_Y", u"A_8U", u"_1RX"}) {
    EXPECT_TRUE(IsRecodedFieldName(name)) << ToUtf8(name);
  }
  for (auto name : {u"sklad_3r", u"NAZWA_RO", u"A_9U", u"A_0R", u"SKLAD_1"}) {
    EXPECT_FALSE(IsRecodedFieldName(name)) << ToUtf8(name);
  }
  EXPECT_TRUE(IsExcludedFieldName(u"ILOSC"));
  EXPECT_TRUE(IsExcludedFieldName(u"Ilosc"));
  EXPECT_FALSE(IsExcludedFieldName(u"ILOSC_"));
  EXPECT_FALSE(IsExcludedFieldName(u"I\u0141OSC"));
}

// A column takes the field that a lookup by its name finds, the first of
// that name in any letter case, whose type and own name decide the entry.
TEST(LabelColumns, EveryFieldButIloscMadeAsTheFirstFieldOfItsName) {
  const MemoryRowSource rows(
      {F(u"nazwa", FieldType::ftWideString), F(u"ILOSC", FieldType::ftInteger),
       F(u"NAZWA", FieldType::ftInteger), F(u"opis_ros", FieldType::ftWideString),
       F(u"OPIS_ROS", FieldType::ftWideString), F(u"SKLAD_2U", FieldType::ftString),
       F(u"ILE", FieldType::ftSmallint), F(u"KOD", FieldType::ftLargeint),
       F(u"CENA", FieldType::ftBCD), F(u"KURS", FieldType::ftFMTBcd),
       F(u"WAGA", FieldType::ftFloat), F(u"DATA", FieldType::ftDate),
       F(u"KIEDY", FieldType::ftTimeStamp), F(u"GODZINA", FieldType::ftTime),
       F(u"ZDJECIE", FieldType::ftBlob)},
      {});
  std::u16string header;
  const std::vector<LabelColumn> columns = LabelColumns(rows, header);
  EXPECT_EQ(header,
            u"NAZWA;NAZWA;OPIS_ROS;OPIS_ROS;SKLAD_2U;ILE;KOD;CENA;KURS;WAGA;DATA;KIEDY;GODZINA;"
            u"ZDJECIE");
  const std::vector<std::pair<int, EntryKind>> expected = {
      {0, EntryKind::kText},         // nazwa
      {0, EntryKind::kText},         // NAZWA: the first of the name, a text
      {3, EntryKind::kText},         // opis_ros: the markers are upper case
      {3, EntryKind::kText},         // OPIS_ROS: made as opis_ros
      {5, EntryKind::kRecodedText},  // SKLAD_2U
      {6, EntryKind::kInteger},      // ILE
      {7, EntryKind::kEmpty},        // KOD: a BIGINT has no entry
      {8, EntryKind::kNumber},       // CENA
      {9, EntryKind::kEmpty},        // KURS: nor a decimal of more than four places
      {10, EntryKind::kNumber},      // WAGA
      {11, EntryKind::kDate},        // DATA
      {12, EntryKind::kDateTime},    // KIEDY
      {13, EntryKind::kEmpty},       // GODZINA: nor a time of day
      {14, EntryKind::kEmpty},       // ZDJECIE
  };

  ASSERT_EQ(columns.size(), expected.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(columns[i].source, expected[i].first);
    EXPECT_EQ(columns[i].kind, expected[i].second);
  }
}

}  // namespace

// Only a text without a character set of its own is recovered: a declared
// set's text is already its characters.
TEST(LabelColumns, AMarkedTextIsRecoveredOnlyWithoutADeclaredCharacterSet) {
  const struct {
    int character_set;
    EntryKind kind;
  } cases[] = {{0, EntryKind::kRecodedText},  // NONE
               {1, EntryKind::kRecodedText},  // OCTETS
               {4, EntryKind::kText},         // UTF8
               {52, EntryKind::kText},        // WIN1251
               {3, EntryKind::kText}};        // UNICODE_FSS
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character_set);
    FieldInfo field = F(u"NAZWA_ROS", FieldType::ftWideString);
    field.character_set = c.character_set;
    EXPECT_EQ(EntryKindOf(field), c.kind);
  }
}
