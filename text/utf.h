#pragma once

#include <cstddef>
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

/// Appends the first `characters` characters of a UTF8 or UNICODE_FSS text as
/// the server stores it to `out` as UTF-16 (all of them when there are fewer)
/// and returns how many it appended. A character past the Basic Multilingual
/// Plane counts as one and is never split; a surrogate that UNICODE_FSS keeps
/// as three bytes of its own pairs with the next one into the character they
/// make; a malformed byte, or a surrogate without its partner, becomes U+FFFD.
size_t AppendUtf8Characters(std::string_view bytes, size_t characters, std::u16string& out);
