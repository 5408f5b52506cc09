#include "export/line_text.h"

void LineText::Grow(size_t least_capacity) {
  // At least doubled, so that a line growing entry by entry moves few times.
  const size_t capacity = std::max(least_capacity, 2 * capacity_);
  auto units = std::make_unique_for_overwrite<char16_t[]>(capacity);
  std::copy(units_.get(), units_.get() + size_, units.get());
  units_ = std::move(units);
  capacity_ = capacity;
}
