#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

/// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

/// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

/// UTF-8 to UTF-16 keeping every byte, for the system's byte strings (POSIX
/// arguments and file names): a byte outside well-formed UTF-8 becomes the lone
/// surrogate U+DC00 + byte, which ToUtf8KeepingBytes turns back into it.
std::u16string FromUtf8KeepingBytes(std::string_view text);

/// UTF-16 to UTF-8 with each lone surrogate U+DC80..U+DCFF back as the byte it
/// stands for; any other lone surrogate becomes U+FFFD.
std::string ToUtf8KeepingBytes(std::u16string_view text);

/// The character at `at`, which is no ASCII byte, of a UTF8 or UNICODE_FSS
/// text ending at `end`, as one or two UTF-16 units in `units`; returns how
/// many and moves `at` past it. A surrogate that UNICODE_FSS keeps as three
/// bytes of its own pairs with the next one into the character they make; a
/// malformed byte, or a surrogate without its partner, becomes U+FFFD.
int NextUtf8Character(const unsigned char*& at, const unsigned char* end, char16_t units[2]);

/// Reads the first `characters` characters of a UTF8 or UNICODE_FSS text as
/// the server stores it (all of them when there are fewer), handing them on
/// as they come: `ascii(std::string_view)` for each run of ASCII bytes,
/// `units(const char16_t*, int)` for each other character's one or two
/// UTF-16 units. A character past the Basic Multilingual Plane counts as one
/// and is never split. Returns how many characters it read. Inline: it runs
/// for every text of a label line.
template <class Ascii, class Units>
size_t ReadUtf8Characters(std::string_view bytes, size_t characters, Ascii ascii, Units units) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = at + bytes.size();
  size_t count = 0;
  while (at < end && count < characters) {
    const unsigned char* const run = at;
    const unsigned char* const run_end =
        at + std::min(static_cast<size_t>(end - at), characters - count);
    // Eight bytes at a time while they are all ASCII, then byte by byte.
    while (run_end - at >= 8) {
      uint64_t word;
      std::memcpy(&word, at, sizeof word);
      if ((word & 0x8080'8080'8080'8080) != 0) break;
      at += 8;
    }
    while (at < run_end && *at < 0x80) ++at;
    if (at > run) {
      ascii(std::string_view(reinterpret_cast<const char*>(run), static_cast<size_t>(at - run)));
      count += static_cast<size_t>(at - run);
      continue;
    }
    char16_t pair[2];
    units(pair, NextUtf8Character(at, end, pair));
    ++count;
  }
  return count;
}

/// Appends what ReadUtf8Characters reads to `out` as UTF-16; returns how many
/// characters it appended.
size_t AppendUtf8Characters(std::string_view bytes, size_t characters, std::u16string& out);
