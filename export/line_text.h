#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

/// The text of a line as it is made, entry after entry: each entry is written
/// into room made for its longest form, and only what it wrote is kept. The
/// room is not filled in before it is written, and it stays from line to
/// line, so that a line allocates only when it is longer than every one
/// before it. Inline: it runs for every entry of every line.
class LineText {
 public:
  void Clear() { size_ = 0; }

  /// What `write(char16_t* at)` writes into room for at most `most_units`
  /// units; it returns the end of what it wrote.
  template <class Write>
  void Append(size_t most_units, Write write) {
    size_ = static_cast<size_t>(write(Room(most_units)) - units_.get());
  }
  void Append(char16_t unit) {
    *Room(1) = unit;
    ++size_;
  }
  void Append(std::u16string_view text) {
    Append(text.size(), [&](char16_t* at) { return std::copy(text.begin(), text.end(), at); });
  }

  std::u16string_view View() const { return {units_.get(), size_}; }
  size_t Size() const { return size_; }

 private:
  char16_t* Room(size_t units) {
    if (capacity_ - size_ < units) Grow(size_ + units);
    return units_.get() + size_;
  }
  void Grow(size_t least_capacity);

  std::unique_ptr<char16_t[]> units_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
