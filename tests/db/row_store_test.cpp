// The compact row store: what goes in comes back, across pages and row tables.
#include "db/row_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Fills a RowStore through Append and reads the rows back through Row, Fixed, Text and IsNull.
// Value and Null build the FetchedValue inputs. Value only points into the string it is given, so
// that string must live until Append has read it. The cases cover many small rows, rows longer
// than 64 KiB and more columns than one byte has bits.
FetchedValue Value(const std::string& bytes) {
  return FetchedValue{reinterpret_cast<const std::byte*>(bytes.data()),
                      static_cast<uint32_t>(bytes.size()), false};
}

FetchedValue Null() { return FetchedValue{nullptr, 0, true}; }

// Copying the bytes out avoids reading through an int32_t pointer, which would need the row's data
// to be aligned.
int32_t FixedInt(const RowStore& store, const std::byte* row, int column) {
  int32_t value;
  std::memcpy(&value, store.Fixed(row, column), sizeof value);
  return value;
}

std::string IntBytes(int32_t value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

TEST(RowStore, KeepsValuesNullsAndTextsOfEveryRow) {
  RowStore store({{ColumnStorage::kFixed, 4},
                  {ColumnStorage::kVarying, 20},
                  {ColumnStorage::kPadded, 6},
                  {ColumnStorage::kVarying, 5}});
  // Enough rows for several pages and row tables.
  const int rows = 5000;
  // The strings below die at the end of each turn, and the rows are read only after the loop, so
  // the store has to hold its own copy of the bytes.
  for (int i = 0; i < rows; ++i) {
    const std::string number = IntBytes(i);
    const std::string text = "row " + std::to_string(i);
    const std::string padded = i % 2 == 0 ? std::string("ab    ") : std::string(" x  y ");
    FetchedValue values[] = {Value(number), i % 3 == 0 ? Null() : Value(text), Value(padded),
                             Value("")};
    store.Append(values);
  }
  ASSERT_EQ(store.RowCount(), static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    const std::byte* row = store.Row(static_cast<size_t>(i));
    EXPECT_EQ(FixedInt(store, row, 0), i);
    EXPECT_FALSE(store.IsNull(row, 0));
    // A null text also reads as "", so IsNull is what tells it from the empty but present text in
    // column 3.
    EXPECT_EQ(store.IsNull(row, 1), i % 3 == 0);
    EXPECT_EQ(store.Text(row, 1), i % 3 == 0 ? "" : "row " + std::to_string(i));
    // CHAR values lose only their trailing blanks.
    EXPECT_EQ(store.Text(row, 2), i % 2 == 0 ? "ab" : " x  y");
    EXPECT_EQ(store.Text(row, 3), "");
    EXPECT_FALSE(store.IsNull(row, 3));
  }
  // Packed: far less than the declared widths of 5000 rows would take.
  EXPECT_LT(store.AllocatedBytes(), 5u * 256 * 1024);
}

// The second text starts at byte 40000 of the texts and ends at 79999, past the 65535 a 16-bit
// offset can hold. The fixed column is declared last to show that it is still found beside such
// long texts.
TEST(RowStore, TextsBeyond64KibibytesPerRowKeepTheirOffsets) {
  RowStore store({{ColumnStorage::kVarying, 40000},
                  {ColumnStorage::kVarying, 40000},
                  {ColumnStorage::kFixed, 4}});
  const std::string a(40000, 'a');
  const std::string b(39999, 'b');
  const std::string seven = IntBytes(7);
  for (int i = 0; i < 10; ++i) {
    FetchedValue values[] = {Value(a), Value(b), Value(seven)};
    store.Append(values);
  }
  for (size_t i = 0; i < 10; ++i) {
    const std::byte* row = store.Row(i);
    EXPECT_EQ(store.Text(row, 0), a);
    EXPECT_EQ(store.Text(row, 1), b);
    EXPECT_EQ(FixedInt(store, row, 2), 7);
  }
}

// Column 9 is null and column 1 is not: if the null flags wrapped after eight columns, 9 would
// land on 1 and both checks would show it.
TEST(RowStore, NullsOfMoreThanEightColumns) {
  std::vector<StoredColumn> columns(11, StoredColumn{ColumnStorage::kFixed, 1});
  RowStore store(columns);
  const std::string one = "\x01";
  std::vector<FetchedValue> values;
  for (int i = 0; i < 11; ++i) values.push_back(i == 0 || i == 9 ? Null() : Value(one));
  store.Append(values);
  const std::byte* row = store.Row(0);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(store.IsNull(row, i), i == 0 || i == 9) << i;
}

}  // namespace
