#include "text/utf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
// The lone low surrogates that stand for bytes 0x80..0xFF outside well-formed
// UTF-8; well-formed UTF-8 never yields a lone surrogate, so nothing collides.
constexpr uint32_t kByteEscape = 0xDC00;

// Writes the UTF-8 form of `c` at `dest`; returns the place after it.
char* PutUtf8(uint32_t c, char* dest) {
  if (c < 0x80) {
    *dest++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *dest++ = static_cast<char>(0xC0 | (c >> 6));
    *dest++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *dest++ = static_cast<char>(0xE0 | (c >> 12));
    *dest++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *dest++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *dest++ = static_cast<char>(0xF0 | (c >> 18));
    *dest++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *dest++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *dest++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return dest;
}

// `lone_surrogate` writes what a surrogate without its partner becomes, at
// most three bytes, and returns the place after it.
template <class LoneSurrogate>
std::string Encode(std::u16string_view text, LoneSurrogate lone_surrogate) {
  // Written through a pointer into room for the longest form (three bytes a
  // unit; a surrogate pair takes four for two): the file calls convert their
  // path on every use, and appending byte by byte costs several times more.
  std::string out(text.size() * 3, '\0');
  char* dest = out.data();
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      dest = lone_surrogate(c, dest);
      continue;
    }
    dest = PutUtf8(c, dest);
  }
  out.resize(static_cast<size_t>(dest - out.data()));
  return out;
}

// `malformed` gives the code unit that a byte outside well-formed UTF-8 becomes.
template <class Malformed>
std::u16string Decode(std::string_view text, Malformed malformed) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    uint32_t c = 0;
    size_t len = 1;
    uint32_t min = 0;
    bool ok = true;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2, c = b & 0x1Fu, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, c = b & 0x0Fu, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, c = b & 0x07u, min = 0x10000;
    } else {
      ok = false;
    }
    if (len > 1) {
      ok = i + len <= text.size();
      for (size_t k = 1; ok && k < len; ++k) {
        const auto cont = static_cast<unsigned char>(text[i + k]);
        if ((cont & 0xC0) != 0x80) ok = false;
        c = (c << 6) | (cont & 0x3Fu);
      }
      ok = ok && c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    }
    if (!ok) {
      // One malformed byte at a time: the next byte may begin a good sequence.
      c = malformed(b);
      len = 1;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += len;
  }
  return out;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  return Encode(text, [](uint32_t, char* dest) { return PutUtf8(kReplacement, dest); });
}

std::u16string FromUtf8(std::string_view text) {
  return Decode(text, [](unsigned char) { return kReplacement; });
}

std::string ToUtf8KeepingBytes(std::u16string_view text) {
  return Encode(text, [](uint32_t c, char* dest) {
    if (c >= kByteEscape + 0x80 && c <= kByteEscape + 0xFF) {
      *dest++ = static_cast<char>(c - kByteEscape);
      return dest;
    }
    return PutUtf8(kReplacement, dest);
  });
}

std::u16string FromUtf8KeepingBytes(std::string_view text) {
  return Decode(text, [](unsigned char b) { return kByteEscape + b; });
}

namespace {

// The code point of the sequence at `at` (`length` bytes of it left) and in
// `taken` its length; kReplacement and 1 for a malformed byte. A surrogate
// comes back as itself: UNICODE_FSS keeps each half of a pair apart.
uint32_t NextCodePoint(const unsigned char* at, size_t length, size_t& taken) {
  const unsigned char b = at[0];
  uint32_t c = 0;
  size_t len = 0;
  uint32_t min = 0;
  if ((b & 0xE0) == 0xC0) {
    len = 2, c = b & 0x1Fu, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, c = b & 0x0Fu, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, c = b & 0x07u, min = 0x10000;
  }
  taken = 1;
  if (len == 0 || len > length) return kReplacement;
  for (size_t k = 1; k < len; ++k) {
    if ((at[k] & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (at[k] & 0x3Fu);
  }
  if (c < min || c > 0x10FFFF) return kReplacement;
  taken = len;
  return c;
}

bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

int NextUtf8Character(const unsigned char*& at, const unsigned char* end, char16_t units[2]) {
  size_t taken = 0;
  uint32_t c = NextCodePoint(at, static_cast<size_t>(end - at), taken);
  at += taken;
  if (IsHighSurrogate(c)) {
    size_t next_taken = 0;
    const uint32_t low =
        at < end ? NextCodePoint(at, static_cast<size_t>(end - at), next_taken) : 0;
    if (IsLowSurrogate(low)) {
      at += next_taken;
      units[0] = static_cast<char16_t>(c);
      units[1] = static_cast<char16_t>(low);
      return 2;
    }
    c = kReplacement;
  } else if (IsLowSurrogate(c)) {
    c = kReplacement;
  }
  if (c >= 0x10000) {
    c -= 0x10000;
    units[0] = static_cast<char16_t>(0xD800 + (c >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    return 2;
  }
  units[0] = static_cast<char16_t>(c);
  return 1;
}

size_t AppendUtf8Characters(std::string_view bytes, size_t characters, std::u16string& out) {
  // No more units than bytes: a four-byte sequence gives two, every shorter one a unit.
  const size_t start = out.size();
  out.resize(start + bytes.size());
  char16_t* dest = out.data() + start;
  const size_t count = ReadUtf8Characters(
      bytes, characters,
      [&](std::string_view run) { dest = std::copy(run.begin(), run.end(), dest); },
      [&](const char16_t* units, int n) { dest = std::copy(units, units + n, dest); });
  out.resize(static_cast<size_t>(dest - out.data()));
  return count;
}
