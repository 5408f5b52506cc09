#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

#include "text/code_page.h"

/// The text of a line as it is made, entry after entry, in the form its two
/// copies need: the ANSI code page's bytes while the page holds every
/// character so far (the first copy's form, and the line buffer's), else
/// UTF-16 units, into which the bytes made so far turn, one unit a byte.
/// Positions are the same in either form. Each entry is written into room
/// made for it; the room stays from line to line, so that a line allocates
/// only when it is longer than every one before it. Inline: it runs for
/// every entry of every line. `ansi` must outlive it.
class LineText {
 public:
  explicit LineText(const CodePage& ansi) : ansi_(ansi) {}

  /// Empty, in bytes again.
  void Clear() {
    size_ = 0;
    in_units_ = false;
  }

  /// What `write(char* at)` writes: `count` bytes of the ANSI code page.
  template <class Write>
  void AppendBytes(size_t count, Write write) {
    if (!in_units_) {
      write(ByteRoom(count));
      size_ += count;
      return;
    }
    char* bytes = Scratch(count);
    write(bytes);
    ansi_.DecodeTo(std::string_view(bytes, count), UnitRoom(count));
    size_ += count;
  }
  /// What `write(char* at)` writes into room for at most `most` bytes of the
  /// ANSI code page; it returns how many it wrote. Only while InUnits() is
  /// false.
  template <class Write>
  void AppendBytesUpTo(size_t most, Write write) {
    size_ += write(ByteRoom(most));
  }
  void AppendBytes(std::string_view bytes) {
    AppendBytes(bytes.size(), [&](char* at) { std::copy(bytes.begin(), bytes.end(), at); });
  }

  /// Appends UTF-16 units: as bytes as far as the page holds them.
  void AppendUnits(std::u16string_view units) {
    if (in_units_) {
      std::copy(units.begin(), units.end(), UnitRoom(units.size()));
      size_ += units.size();
      return;
    }
    const size_t held = ansi_.EncodeHeldPrefix(units, ByteRoom(units.size()));
    size_ += held;
    if (held == units.size()) return;
    TurnIntoUnits();
    AppendUnits(units.substr(held));
  }
  /// One UTF-16 unit, as AppendUnits appends it.
  void AppendUnit(char16_t unit) {
    if (!in_units_) {
      const char byte = ansi_.EncodeUnit(unit);
      if (ansi_.DecodeByte(static_cast<unsigned char>(byte)) == unit) {
        *ByteRoom(1) = byte;
        ++size_;
        return;
      }
      TurnIntoUnits();
    }
    *UnitRoom(1) = unit;
    ++size_;
  }

  /// One ASCII character, which every supported code page holds.
  void AppendAscii(char c) {
    if (in_units_) {
      *UnitRoom(1) = static_cast<char16_t>(c);
    } else {
      *ByteRoom(1) = c;
    }
    ++size_;
  }

  /// What `write(char16_t* at)` writes into room for at most `most_units`
  /// units; it returns the end of what it wrote.
  template <class Write>
  void AppendWritten(size_t most_units, Write write) {
    char16_t* const start = WrittenRoom(most_units);
    AppendUnits(std::u16string_view(start, static_cast<size_t>(write(start) - start)));
  }

  bool InUnits() const { return in_units_; }
  /// The line in its form: bytes unless InUnits().
  std::string_view Bytes() const { return {bytes_.get(), size_}; }
  std::u16string_view Units() const { return {units_.get(), size_}; }
  size_t Size() const { return size_; }

 private:
  char* ByteRoom(size_t count) {
    if (byte_capacity_ - size_ < count) GrowBytes(size_ + count);
    return bytes_.get() + size_;
  }
  char16_t* UnitRoom(size_t count) {
    if (unit_capacity_ - size_ < count) GrowUnits(size_ + count);
    return units_.get() + size_;
  }
  char* Scratch(size_t count);
  char16_t* WrittenRoom(size_t count);
  void TurnIntoUnits();
  void GrowBytes(size_t least_capacity);
  void GrowUnits(size_t least_capacity);

  const CodePage& ansi_;
  std::unique_ptr<char[]> bytes_;
  std::unique_ptr<char16_t[]> units_;
  size_t byte_capacity_ = 0;
  size_t unit_capacity_ = 0;
  size_t size_ = 0;
  bool in_units_ = false;
  // Where an entry is written before it joins the line in its form.
  std::unique_ptr<char[]> scratch_;
  size_t scratch_capacity_ = 0;
  std::unique_ptr<char16_t[]> written_;
  size_t written_capacity_ = 0;
};
