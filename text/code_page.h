#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// A Windows single-byte code page: every one of the 256 bytes decodes to one
/// UTF-16 code unit (bytes the published table leaves unassigned decode to the
/// control character of the same value), so any byte sequence decodes and
/// encodes back to itself.
class CodePage {
 public:
  /// The table of a supported code page (874, 1250 to 1258); throws Failure
  /// for any other number.
  static const CodePage& ForNumber(int number);

  int Number() const { return number_; }

  /// One code unit per byte.
  std::u16string Decode(std::string_view bytes) const;
  /// Appends the decoded bytes to out.
  void DecodeAppend(std::string_view bytes, std::u16string& out) const;
  /// Writes the decoded bytes from `out`, which has room for one unit a byte.
  void DecodeTo(std::string_view bytes, char16_t* out) const;

  /// One byte per code unit; a character the page lacks becomes "?".
  std::string Encode(std::u16string_view text) const;
  /// Appends the encoded text to out. Returns whether the page holds every
  /// unit of it, so that the bytes decode back to the text.
  bool EncodeAppend(std::u16string_view text, std::string& out) const;
  /// Writes the encoded text from `out`, which has room for one byte a unit;
  /// tells nothing of what the page lacks, and costs that much less.
  void EncodeTo(std::u16string_view text, char* out) const;
  /// Writes the bytes of the text's first units, as long as the page holds
  /// each, from `out`, which has room for one byte a unit; returns how many
  /// it wrote: the text's size when the page holds all of it.
  size_t EncodeHeldPrefix(std::u16string_view text, char* out) const;
  /// Writes the bytes of the first (at most `characters`) characters of a
  /// UTF8 or UNICODE_FSS text (as ReadUtf8Characters reads it), as long as
  /// the page holds each, from `out`, which has room for a byte a byte of it;
  /// returns how many characters, a byte each, it wrote, and in `taken` how
  /// many of the text's bytes they were.
  size_t EncodeUtf8HeldPrefix(std::string_view utf8, size_t characters, char* out,
                              size_t& taken) const;
  /// The byte of one code unit, "?" for a character the page lacks.
  char EncodeUnit(char16_t unit) const { return static_cast<char>(from_unicode_[unit]); }

  char16_t DecodeByte(unsigned char byte) const { return to_unicode_[byte]; }

  CodePage(int number, const std::array<char16_t, 256>& to_unicode);
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

 private:
  int number_;
  std::array<char16_t, 256> to_unicode_;
  // Whether bytes 00 to 7F decode to U+0000 to U+007F, as in every supported
  // page: runs of ASCII then pass without the tables.
  bool ascii_as_is_ = false;
  // 65536 entries, one per code unit, built once: encoding runs for every value
  // of an export, so it must be a plain lookup.
  std::vector<unsigned char> from_unicode_;
};
