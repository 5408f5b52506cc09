// UTF-8 and UTF-16 conversion on any input, read once as UTF-8 bytes and once
// as UTF-16LE code units. Well-formedness is judged here from the table of
// well-formed UTF-8 byte sequences (Unicode, table 3-7). Properties:
// - FromUtf8 gives well-formed UTF-16, at most one unit per byte; well-formed
//   UTF-8 comes back byte for byte through ToUtf8, and ill-formed UTF-8 gives
//   at least one U+FFFD;
// - ToUtf8 gives well-formed UTF-8, at most three bytes per unit, and FromUtf8
//   gives back the units with each lone surrogate replaced by U+FFFD;
// - the byte-keeping pair gives any bytes back exactly, and reads well-formed
//   UTF-8 as FromUtf8 does;
// - AppendUtf8Characters, its limit the input's first byte, gives well-formed
//   UTF-16, at most one unit per byte, as many characters as it says and no
//   more than the limit; on well-formed UTF-8 the first characters of what
//   FromUtf8 gives.
#include <string>

#include "fuzz/fuzz_input.h"
#include "text/utf.h"

namespace {

// The length of the well-formed sequence at `i`, or 0.
size_t WellFormedLength(const std::string& s, size_t i) {
  auto at = [&s](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0x100u; };
  auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
  const unsigned b0 = at(i), b1 = at(i + 1), b2 = at(i + 2), b3 = at(i + 3);
  if (b0 <= 0x7F) return 1;
  if (in(b0, 0xC2, 0xDF)) return in(b1, 0x80, 0xBF) ? 2 : 0;
  if (b0 == 0xE0) return in(b1, 0xA0, 0xBF) && in(b2, 0x80, 0xBF) ? 3 : 0;
  if (in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF))
    return in(b1, 0x80, 0xBF) && in(b2, 0x80, 0xBF) ? 3 : 0;
  if (b0 == 0xED) return in(b1, 0x80, 0x9F) && in(b2, 0x80, 0xBF) ? 3 : 0;
  if (b0 == 0xF0) return in(b1, 0x90, 0xBF) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF) ? 4 : 0;
  if (in(b0, 0xF1, 0xF3))
    return in(b1, 0x80, 0xBF) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF) ? 4 : 0;
  if (b0 == 0xF4) return in(b1, 0x80, 0x8F) && in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

bool WellFormedUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const size_t length = WellFormedLength(s, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The units with every surrogate that is not part of a pair replaced by U+FFFD.
std::u16string WithoutLoneSurrogates(const std::u16string& text) {
  std::u16string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsHigh(out[i]) && i + 1 < out.size() && IsLow(out[i + 1])) {
      ++i;
    } else if (IsHigh(out[i]) || IsLow(out[i])) {
      out[i] = u'\uFFFD';
    }
  }
  return out;
}

// The characters of well-formed UTF-16: a pair counts once.
size_t Characters(const std::u16string& text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i, ++count) {
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) ++i;
  }
  return count;
}

// The first `characters` characters of well-formed UTF-16.
std::u16string FirstCharacters(const std::u16string& text, size_t characters) {
  size_t i = 0;
  for (size_t count = 0; i < text.size() && count < characters; ++count) {
    i += IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1]) ? 2 : 1;
  }
  return text.substr(0, i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string decoded = FromUtf8(bytes);
  FUZZ_CHECK(decoded.size() <= bytes.size());
  FUZZ_CHECK(WithoutLoneSurrogates(decoded) == decoded);
  if (WellFormedUtf8(bytes)) {
    FUZZ_CHECK(ToUtf8(decoded) == bytes);
  } else {
    FUZZ_CHECK(decoded.find(u'\uFFFD') != std::u16string::npos);
  }

  const std::u16string kept = FromUtf8KeepingBytes(bytes);
  FUZZ_CHECK(ToUtf8KeepingBytes(kept) == bytes);
  if (WellFormedUtf8(bytes)) FUZZ_CHECK(kept == decoded);

  if (size > 0) {
    const size_t limit = data[0];
    const std::string rest = bytes.substr(1);
    std::u16string appended = u"x";
    const size_t count = AppendUtf8Characters(rest, limit, appended);
    appended.erase(0, 1);
    FUZZ_CHECK(appended.size() <= rest.size());
    FUZZ_CHECK(WithoutLoneSurrogates(appended) == appended);
    FUZZ_CHECK(count == Characters(appended));
    FUZZ_CHECK(count <= limit);
    if (WellFormedUtf8(rest)) FUZZ_CHECK(appended == FirstCharacters(FromUtf8(rest), limit));
  }

  const std::u16string units = BytesAsUtf16Le(data, size);
  const std::string encoded = ToUtf8(units);
  FUZZ_CHECK(encoded.size() <= 3 * units.size());
  FUZZ_CHECK(WellFormedUtf8(encoded));
  FUZZ_CHECK(FromUtf8(encoded) == WithoutLoneSurrogates(units));
  return 0;
}
