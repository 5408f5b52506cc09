#pragma once

#include <optional>

class CodePage;

/// How a text column's bytes become its characters, by its character set.
struct TextReading {
  /// The code page of a text whose characters are one byte each: the
  /// connection's for a column that declares no set (NONE, OCTETS), else the
  /// declared set's. nullptr for a text in UTF-8.
  const CodePage* code_page = nullptr;
  /// The server converts the text to UTF8 for the fetch: the multi-byte sets
  /// other than UTF8 and UNICODE_FSS, whose tables are the server's.
  bool asked_as_utf8 = false;
};

/// The reading of a column in `character_set` (the low byte of its
/// sub-type), `ansi` being the connection's code page; nullopt for a number
/// Firebird does not have.
std::optional<TextReading> TextReadingOf(int character_set, const CodePage& ansi);
