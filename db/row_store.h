#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

/// How a column's fetched bytes are kept.
enum class ColumnStorage : uint8_t {
  kFixed,    // a value of fixed width: numbers, dates, blob ids, booleans
  kPadded,   // CHAR: kept without its trailing blanks
  kVarying,  // VARCHAR: kept at its actual length
};

/// One stored column: its storage and its width in bytes (the fixed width, or
/// the declared byte length of a text).
struct StoredColumn {
  ColumnStorage storage = ColumnStorage::kFixed;
  uint32_t width = 0;
};

/// One fetched value handed to RowStore::Append: NULL, or its bytes (for a text
/// its bytes as fetched, at most the column's width).
struct FetchedValue {
  const std::byte* data = nullptr;
  uint32_t length = 0;
  bool null = false;
};

/// Every row fetched by one open query, in fetch order. Each row is one block:
/// its null flags (one bit per column), then the fixed-width values and the end
/// offsets of its texts, then the text bytes, back to back. Blocks are packed
/// into large pages; the row table grows by room for 1000 rows at a time, so
/// appending never moves a stored row and values are converted only on access.
class RowStore {
 public:
  RowStore() = default;
  explicit RowStore(std::vector<StoredColumn> columns);
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;
  RowStore(RowStore&&) noexcept = default;
  RowStore& operator=(RowStore&&) noexcept = default;

  /// Stores one row; `values` holds one entry per column.
  void Append(std::span<const FetchedValue> values);

  size_t RowCount() const { return row_count_; }
  /// The block of a stored row, valid as long as the store.
  const std::byte* Row(size_t index) const {
    return row_tables_[index / kRowsPerTable][index % kRowsPerTable];
  }

  bool IsNull(const std::byte* row, int column) const {
    const auto index = static_cast<unsigned>(column);
    return (static_cast<unsigned>(row[index / 8]) >> (index % 8) & 1U) != 0;
  }
  /// The bytes of a fixed-width value (the column's width of them).
  const std::byte* Fixed(const std::byte* row, int column) const {
    return row + layout_[static_cast<size_t>(column)].offset;
  }
  /// The stored bytes of a text: a CHAR without its trailing blanks.
  std::string_view Text(const std::byte* row, int column) const;
  /// A column's width in bytes: a CHAR's whole length as the server sends it.
  uint32_t Width(int column) const { return layout_[static_cast<size_t>(column)].width; }

  /// Bytes held for rows: pages and row tables.
  size_t AllocatedBytes() const;

  static constexpr size_t kRowsPerTable = 1000;

 private:
  struct Slot {
    ColumnStorage storage;
    uint32_t width;
    uint32_t offset;         // within the block: the value, or the text's end offset
    int32_t previous_text;   // the column holding the preceding text's end, or -1
  };

  uint32_t TextEnd(const std::byte* row, int32_t column) const;

  std::vector<Slot> layout_;
  size_t null_bytes_ = 0;
  size_t head_bytes_ = 0;     // null flags, fixed values and text end offsets
  size_t longest_row_ = 0;
  size_t offset_bytes_ = 2;   // 4 when the texts together may pass 65535 bytes
  size_t page_bytes_ = 0;

  std::vector<std::unique_ptr<std::byte[]>> pages_;
  size_t page_used_ = 0;
  std::vector<std::unique_ptr<const std::byte*[]>> row_tables_;
  size_t row_count_ = 0;
};
