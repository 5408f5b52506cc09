#include "text/letter_case.h"

namespace {

// Capitals `first` to `last`, every `step`th of them (2 where capitals and
// small letters alternate), each with its small letter `to_lower` above it.
struct CasePairs {
  char16_t first;
  char16_t last;
  int to_lower;
  int step;
};

constexpr CasePairs kCasePairs[] = {
    {u'A', u'Z', 0x20, 1},
    // Latin-1, around the multiplication and division signs.
    {0xC0, 0xD6, 0x20, 1},
    {0xD8, 0xDE, 0x20, 1},
    // Latin Extended-A, whose pairing shifts by one at 0x139 and 0x179;
    // 0x130 and 0x131 (the Turkish I's) pair with ASCII letters, not each other.
    {0x100, 0x12E, 1, 2},
    {0x132, 0x136, 1, 2},
    {0x139, 0x147, 1, 2},
    {0x14A, 0x176, 1, 2},
    {0x178, 0x178, 0xFF - 0x178, 1},  // Y with diaeresis, whose small letter is Latin-1's
    {0x179, 0x17D, 1, 2},
    // Greek, around the unassigned 0x3A2 (below final sigma).
    {0x391, 0x3A1, 0x20, 1},
    {0x3A3, 0x3A9, 0x20, 1},
    // Cyrillic: the letters of 0x400-0x40F are lower-cased at 0x450-0x45F.
    {0x400, 0x40F, 0x50, 1},
    {0x410, 0x42F, 0x20, 1},
};

bool InPairs(const CasePairs& pairs, int capital) {
  return capital >= pairs.first && capital <= pairs.last &&
         (capital - pairs.first) % pairs.step == 0;
}

}  // namespace

char16_t ToLowerCase(char16_t c) {
  for (const CasePairs& pairs : kCasePairs) {
    if (InPairs(pairs, c)) return static_cast<char16_t>(c + pairs.to_lower);
  }
  return c;
}

char16_t ToUpperCase(char16_t c) {
  for (const CasePairs& pairs : kCasePairs) {
    if (InPairs(pairs, c - pairs.to_lower)) return static_cast<char16_t>(c - pairs.to_lower);
  }
  return c;
}

char16_t ToUpperAscii(char16_t c) { return c < 0x80 ? ToUpperCase(c) : c; }
char16_t ToLowerAscii(char16_t c) { return c < 0x80 ? ToLowerCase(c) : c; }
bool IsAsciiLetter(char16_t c) { return ToUpperAscii(c) != ToLowerAscii(c); }

std::u16string UpperCaseAscii(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) c = ToUpperAscii(c);
  return upper;
}

std::string LowerCaseAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) c = static_cast<char>(ToLowerCase(byte));
  }
  return lower;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && ToUpperCase(a[i]) != ToUpperCase(b[i])) return false;
  }
  return true;
}
