// The mapping rules the fixture databases cannot show: other servers' codes
// and character sets.
#include "db/field_mapping.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldMapping, BytesPerCharacterAsFirebirdCountsThem) {
  // NONE, OCTETS, UNICODE_FSS, UTF8, SJIS_0208, WIN1256, KOI8U, GB18030, and
  // a number Firebird does not have.
  const int cases[][2] = {{0, 1},  {1, 1},  {3, 3},  {4, 4}, {5, 2},
                          {59, 1}, {64, 1}, {69, 4}, {99, 1}};
  for (const auto& [set, bytes] : cases) EXPECT_EQ(BytesPerCharacter(set), bytes) << set;
}

TEST(FieldMapping, TypesWithoutAFixtureColumn) {
  // The character set is the low byte of the sub-type; the collation is above it.
  const FieldInfo text = MapColumn({sql_type::kVarying, 0, 0x0105, 20}, 3);
  EXPECT_EQ(text.type, FieldType::ftWideString);
  EXPECT_EQ(text.size, 10);
  EXPECT_EQ(text.character_set, 5);

  EXPECT_EQ(MapColumn({sql_type::kBoolean, 0, 0, 2}, 3).type, FieldType::ftBoolean);
  EXPECT_EQ(MapColumn({sql_type::kFirebirdBoolean, 0, 0, 1}, 3).type, FieldType::ftBoolean);
  for (int code : {530, 540, 550, 32766, 12345}) {
    EXPECT_EQ(MapColumn({code, 0, 0, 8}, 3).type, FieldType::ftUnknown) << code;
  }

  // BIGINT below scale -4 is an FMTBcd; INTEGER below -4 in dialect 1 is a float.
  const FieldInfo wide = MapColumn({sql_type::kInt64, -18, 0, 8}, 3);
  EXPECT_EQ(wide.type, FieldType::ftFMTBcd);
  EXPECT_EQ(wide.size, 18);
  EXPECT_EQ(MapColumn({sql_type::kLong, -5, 0, 4}, 1).type, FieldType::ftFloat);
  EXPECT_EQ(MapColumn({sql_type::kLong, -4, 0, 4}, 1).type, FieldType::ftBCD);
}

}  // namespace
