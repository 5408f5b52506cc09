#pragma once

#include <array>
#include <span>
#include <string_view>

class CodePage;

/// One of Firebird's character sets, as the server lists them
/// (RDB$CHARACTER_SETS).
struct FirebirdCharacterSet {
  int number;
  std::u16string_view name;
  int bytes_per_character;  // of its longest character
  /// What each byte of a single-byte set is in Unicode, as the server itself
  /// converts it; nullptr for NONE, OCTETS and the multi-byte sets.
  const std::array<char16_t, 256>* characters;
};

/// Every set the server lists, in the order of their numbers
/// (firebird_character_set_tables.cpp, generated).
std::span<const FirebirdCharacterSet> FirebirdCharacterSets();

/// The set of this number, or nullptr for a number Firebird does not have.
const FirebirdCharacterSet* FindFirebirdCharacterSet(int number);

/// The code page of a single-byte set's characters (`characters` not null),
/// built on first use; it lives until the process ends.
const CodePage& SingleByteCodePage(const FirebirdCharacterSet& set);
