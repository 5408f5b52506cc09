#include "export/line_text.h"

namespace {

// At least doubled, so that a line growing entry by entry moves few times.
template <class Unit>
void Grow(std::unique_ptr<Unit[]>& storage, size_t& capacity, size_t used, size_t least) {
  const size_t grown = std::max(least, 2 * capacity);
  auto larger = std::make_unique_for_overwrite<Unit[]>(grown);
  std::copy(storage.get(), storage.get() + used, larger.get());
  storage = std::move(larger);
  capacity = grown;
}

}  // namespace

void LineText::GrowBytes(size_t least_capacity) {
  Grow(bytes_, byte_capacity_, size_, least_capacity);
}

void LineText::GrowUnits(size_t least_capacity) {
  Grow(units_, unit_capacity_, size_, least_capacity);
}

char* LineText::Scratch(size_t count) {
  if (scratch_capacity_ < count) Grow(scratch_, scratch_capacity_, 0, count);
  return scratch_.get();
}

char16_t* LineText::WrittenRoom(size_t count) {
  if (written_capacity_ < count) Grow(written_, written_capacity_, 0, count);
  return written_.get();
}

void LineText::TurnIntoUnits() {
  // The units held nothing yet: there is nothing of them to keep.
  if (unit_capacity_ < size_) Grow(units_, unit_capacity_, 0, size_);
  ansi_.DecodeTo(Bytes(), units_.get());
  in_units_ = true;
}
