/*
 * Packs fetched rows into large pages and finds their values again by computed offsets. The
 * constructor fixes one layout for all rows, Append writes each row by it, and the readers use the
 * same offsets. Only the end of each text is stored, since a text begins where the previous one
 * ended. A row never crosses a page boundary, so a single pointer reaches all of it.
 */
#include "db/row_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "db/unaligned_load.h"

namespace {

// Large enough that the slack left at the end of each page stays small.
constexpr size_t kPageBytes = 256 * 1024;

// A fixed-width value: the common widths each as a copy of known size, which
// compilers make one move, where a width known only at run time is a call.
void CopyFixed(std::byte* to, const std::byte* from, uint32_t width) {
  switch (width) {
    case 2:
      std::memcpy(to, from, 2);
      break;
    case 4:
      std::memcpy(to, from, 4);
      break;
    case 8:
      std::memcpy(to, from, 8);
      break;
    default:
      std::memcpy(to, from, width);
      break;
  }
}

}  // namespace

RowStore::RowStore(std::vector<StoredColumn> columns) {
  layout_.reserve(columns.size());
  // One bit per column, rounded up to whole bytes: 9 columns take 2.
  null_bytes_ = (columns.size() + 7) / 8;
  uint64_t text_total = 0;
  for (const StoredColumn& column : columns) {
    if (column.storage != ColumnStorage::kFixed) text_total += column.width;
  }
  // Chosen from the declared widths, so the choice holds for every row: a total of 65535 still
  // fits two bytes, 65536 does not.
  offset_bytes_ = text_total > 0xFFFF ? 4 : 2;

  size_t offset = null_bytes_;
  int32_t previous_text = -1;
  for (size_t i = 0; i < columns.size(); ++i) {
    const StoredColumn& column = columns[i];
    // For an INTEGER, a VARCHAR of 10 bytes and a CHAR of 5, the offsets are 1, 5 and 7, the head
    // takes 9 bytes and the longest row 24. Nothing is padded for alignment, hence the reads
    // through Load.
    Slot slot{column.storage, column.width, static_cast<uint32_t>(offset), previous_text};
    if (column.storage == ColumnStorage::kFixed) {
      offset += column.width;
    } else {
      offset += offset_bytes_;
      previous_text = static_cast<int32_t>(i);
    }
    layout_.push_back(slot);
  }
  head_bytes_ = offset;
  longest_row_ = head_bytes_ + static_cast<size_t>(text_total);
  // A row longer than the usual page makes every page as long as that row.
  page_bytes_ = std::max(kPageBytes, longest_row_);
}

uint32_t RowStore::TextEnd(const std::byte* row, int32_t column) const {
  // The first text has no predecessor and begins at 0.
  if (column < 0) return 0;
  const std::byte* at = row + layout_[static_cast<size_t>(column)].offset;
  if (offset_bytes_ == 2) return Load<uint16_t>(at);
  return Load<uint32_t>(at);
}

std::string_view RowStore::Text(const std::byte* row, int column) const {
  const Slot& slot = layout_[static_cast<size_t>(column)];
  // If the texts "abc" and "de" were stored, their ends are 3 and 5, and the second is read from 3
  // up to 5.
  const uint32_t begin = TextEnd(row, slot.previous_text);
  const uint32_t end = TextEnd(row, column);
  return std::string_view(reinterpret_cast<const char*>(row + head_bytes_ + begin), end - begin);
}

void RowStore::Append(std::span<const FetchedValue> values) {
  // Written into the room of the longest possible row, then shrunk to what it took.
  if (pages_.empty() || page_used_ + longest_row_ > page_bytes_) {
    // The page is left uninitialised, so Append must write every head byte itself, including the
    // flags and the fixed values of NULL columns. When pages_ grows, only the owning pointers
    // move, and row addresses remain valid.
    pages_.push_back(std::make_unique_for_overwrite<std::byte[]>(page_bytes_));
    page_used_ = 0;
  }
  std::byte* row = pages_.back().get() + page_used_;
  std::memset(row, 0, null_bytes_);
  std::byte* text = row + head_bytes_;
  uint32_t text_end = 0;

  for (size_t i = 0; i < layout_.size(); ++i) {
    const Slot& slot = layout_[i];
    const FetchedValue& value = values[i];
    if (value.null) row[i / 8] |= static_cast<std::byte>(1U << (i % 8));
    if (slot.storage == ColumnStorage::kFixed) {
      if (value.null) {
        std::memset(row + slot.offset, 0, slot.width);
      } else {
        CopyFixed(row + slot.offset, value.data, slot.width);
      }
      continue;
    }
    // Cutting to the declared width keeps the row within longest_row_, the room checked above.
    uint32_t length = value.null ? 0 : std::min(value.length, slot.width);
    if (slot.storage == ColumnStorage::kPadded) {
      while (length > 0 && value.data[length - 1] == std::byte{' '}) --length;
    }
    // A NULL may come with a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (length > 0) std::memcpy(text + text_end, value.data, length);
    text_end += length;
    if (offset_bytes_ == 2) {
      // Nothing is lost here: two-byte offsets are used only when all widths together fit.
      const auto end = static_cast<uint16_t>(text_end);
      std::memcpy(row + slot.offset, &end, sizeof end);
    } else {
      std::memcpy(row + slot.offset, &text_end, sizeof text_end);
    }
  }
  page_used_ += head_bytes_ + text_end;

  // Rows 0, 1000, 2000 and so on start a new table; row 1500 is entry 500 of table 1.
  if (row_count_ % kRowsPerTable == 0) {
    row_tables_.push_back(std::make_unique_for_overwrite<const std::byte*[]>(kRowsPerTable));
  }
  row_tables_.back()[row_count_ % kRowsPerTable] = row;
  ++row_count_;
}

size_t RowStore::AllocatedBytes() const {
  // Counts whole pages and tables, with their unused room.
  return pages_.size() * page_bytes_ + row_tables_.size() * kRowsPerTable * sizeof(const std::byte*);
}
