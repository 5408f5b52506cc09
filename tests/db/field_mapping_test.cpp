// The mapping rules the fixture databases cannot show: other servers' codes
// and character sets, and the system relations.
#include "db/field_mapping.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldMapping, BytesPerCharacterBySetAndRelation) {
  EXPECT_EQ(BytesPerCharacter(0, "T"), 1);
  EXPECT_EQ(BytesPerCharacter(3, "T"), 3);
  EXPECT_EQ(BytesPerCharacter(3, "RDB$RELATIONS"), 1);
  EXPECT_EQ(BytesPerCharacter(4, "T"), 1);
  for (int set : {5, 6, 8, 44, 56, 57, 64}) EXPECT_EQ(BytesPerCharacter(set, "T"), 2) << set;
  EXPECT_EQ(BytesPerCharacter(59, "T"), 4);
  EXPECT_EQ(BytesPerCharacter(52, "T"), 1);
}

TEST(FieldMapping, TypesWithoutAFixtureColumn) {
  // The character set is the low byte of the sub-type; the collation is above it.
  const FieldInfo text = MapColumn({sql_type::kVarying, 0, 0x0105, 20, "T"}, 3);
  EXPECT_EQ(text.type, FieldType::ftWideString);
  EXPECT_EQ(text.size, 10);

  EXPECT_EQ(MapColumn({sql_type::kBoolean, 0, 0, 2, "T"}, 3).type, FieldType::ftBoolean);
  EXPECT_EQ(MapColumn({sql_type::kFirebirdBoolean, 0, 0, 1, "T"}, 3).type, FieldType::ftBoolean);
  for (int code : {530, 540, 550, 32766, 12345}) {
    EXPECT_EQ(MapColumn({code, 0, 0, 8, "T"}, 3).type, FieldType::ftUnknown) << code;
  }

  // BIGINT below scale -4 is an FMTBcd; INTEGER below -4 in dialect 1 is a float.
  const FieldInfo wide = MapColumn({sql_type::kInt64, -18, 0, 8, "T"}, 3);
  EXPECT_EQ(wide.type, FieldType::ftFMTBcd);
  EXPECT_EQ(wide.size, 18);
  EXPECT_EQ(MapColumn({sql_type::kLong, -5, 0, 4, "T"}, 1).type, FieldType::ftFloat);
  EXPECT_EQ(MapColumn({sql_type::kLong, -4, 0, 4, "T"}, 1).type, FieldType::ftBCD);
}

}  // namespace
