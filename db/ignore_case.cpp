/*
 * Compares two texts unit by unit through a fixed folding to upper case, so the result does not
 * depend on the locale.
 */
#include "db/ignore_case.h"

namespace {

char16_t FoldCase(char16_t c) {
  const auto minus = [c](int delta) { return static_cast<char16_t>(c - delta); };
  if (c < 0x80) return c >= u'a' && c <= u'z' ? minus(0x20) : c;
  // 0xF7 is the division sign, which has no case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return minus(0x20);
  // The capital of this letter lies outside Latin-1.
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs its letters upper then lower, with the pairing
    // shifted by one in 0x139-0x148 and 0x179-0x17E.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
      // Here capitals are odd: 0x13A folds to 0x139.
      return (c % 2 == 0) ? minus(1) : c;
    }
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) return c;
    return (c % 2 == 1) ? minus(1) : c;
  }
  // 0x3C2, the final sigma, stays distinct from the other sigma.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return minus(0x20);
  if (c >= 0x430 && c <= 0x44F) return minus(0x20);
  if (c >= 0x450 && c <= 0x45F) return minus(0x50);
  return c;
}

}  // namespace

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}
