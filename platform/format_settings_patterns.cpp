/*
 * Turns the strftime-style date and time formats of a POSIX locale into format patterns. A date
 * format is translated conversion by conversion, while a time format is only read for its flags,
 * from which the long pattern is built and then, by cutting the seconds, the short one. Both ways
 * walk the format with the same conversion reader, whose length tells them how far to move on.
 */
#include "platform/format_settings_patterns.h"

#include "text/letter_case.h"

namespace {

// One strftime conversion: its letter and its padding flag ('-', '_', '0' or 0).
struct Conversion {
  char16_t letter = 0;
  char16_t padding = 0;
  size_t length = 0;  // of the whole conversion, from the '%'
};

// `format[percent]` must be the '%'. Of several padding flags the last one counts, so "%-d" gives
// letter 'd', padding '-' and length 3. A format that ends early leaves the letter 0, but the
// length is at least 1, so a caller's loop still moves on.
Conversion ReadConversion(std::u16string_view format, size_t percent) {
  Conversion c;
  size_t i = percent + 1;
  while (i < format.size() && (format[i] == u'-' || format[i] == u'_' || format[i] == u'0' ||
                               format[i] == u'^' || format[i] == u'#')) {
    if (format[i] != u'^' && format[i] != u'#') c.padding = format[i];
    ++i;
  }
  while (i < format.size() && format[i] >= u'1' && format[i] <= u'9') ++i;  // field width
  // The E and O modifiers are passed over: "%Od" reads as "%d".
  if (i < format.size() && (format[i] == u'E' || format[i] == u'O')) ++i;
  if (i < format.size()) c.letter = format[i++];
  c.length = i - percent;
  return c;
}

// Wraps literal text in quotes where a pattern would read it as elements.
void AppendLiteral(std::u16string& out, char16_t c, char16_t separator) {
  // A quote of either kind goes inside a pair of the other kind.
  if (c == u'"') {
    out += u"'\"'";
  } else if (c == u'\'') {
    out += u"\"'\"";
  } else if (IsAsciiLetter(c) || c == u':' || (c == u'/' && separator != u'/')) {
    // Join with a quoted run just written.
    if (out.size() >= 2 && out.back() == u'"' && out[out.size() - 2] != u'\'') {
      // Goes in before the closing quote, so the literal "de" grows from "d" to "de" as one run.
      out.insert(out.size() - 1, 1, c);
    } else {
      out += u'"';
      out += c;
      out += u'"';
    }
  } else {
    out += c;
  }
}

// Appends to `out`, so that a nested call for %D or %F continues the same pattern and keeps a
// separator already found. A '%' at the very end is a literal.
void TranslateDate(std::u16string_view format, TranslatedDateFormat& out, int depth) {
  for (size_t i = 0; i < format.size();) {
    if (format[i] != u'%' || i + 1 >= format.size()) {
      // Must come before AppendLiteral, which leaves '/' bare only as the separator: "%d/%m" gives
      // dd/MM, while in "%Y-%m/%d" the '-' is the separator and the '/' gets quoted.
      if (out.separator == 0) out.separator = format[i];
      AppendLiteral(out.pattern, format[i], out.separator);
      ++i;
      continue;
    }
    const Conversion c = ReadConversion(format, i);
    const bool unpadded = c.padding == u'-' || c.padding == u'_';
    i += c.length;
    switch (c.letter) {
      case u'd':
        out.pattern += unpadded ? u"d" : u"dd";
        break;
      case u'e':
        // %e pads with a space, not a zero, unless the flag asks for '0'.
        out.pattern += c.padding == u'0' ? u"dd" : u"d";
        break;
      case u'm':
        out.pattern += unpadded ? u"M" : u"MM";
        break;
      case u'y':
        out.pattern += u"yy";
        break;
      case u'Y':
        out.pattern += u"yyyy";
        break;
      case u'b':
      case u'h':
        out.pattern += u"MMM";
        break;
      case u'B':
        out.pattern += u"MMMM";
        break;
      case u'a':
        out.pattern += u"ddd";
        break;
      case u'A':
        out.pattern += u"dddd";
        break;
      case u'D':
        if (depth == 0) TranslateDate(u"%m/%d/%y", out, 1);
        break;
      case u'F':
        if (depth == 0) TranslateDate(u"%Y-%m-%d", out, 1);
        break;
      case u'%':
        if (out.separator == 0) out.separator = u'%';
        out.pattern += u'%';
        break;
      default:
        break;  // nothing a short date pattern can say
    }
  }
}

// The format with %r, %T, %R and %X written out, so that every hour and
// marker conversion is visible.
std::u16string ExpandTimeFormat(std::u16string_view format, std::u16string_view format_ampm,
                                int depth) {
  std::u16string out;
  for (size_t i = 0; i < format.size();) {
    if (format[i] != u'%' || i + 1 >= format.size()) {
      out += format[i++];
      continue;
    }
    const Conversion c = ReadConversion(format, i);
    // The depth limit ends the recursion when `format_ampm` itself contains %r; at depth 3 the
    // conversion is copied as it stands.
    if (depth < 3 && (c.letter == u'r' || c.letter == u'T' || c.letter == u'R')) {
      const std::u16string_view inner = c.letter == u'r'   ? format_ampm
                                        : c.letter == u'T' ? u"%H:%M:%S"
                                                           : u"%H:%M";
      out += ExpandTimeFormat(inner.empty() ? u"%I:%M:%S %p" : inner, format_ampm, depth + 1);
    } else {
      out.append(format.substr(i, c.length));
    }
    i += c.length;
  }
  return out;
}

}  // namespace

TranslatedDateFormat TranslateDateFormat(std::u16string_view posix_format) {
  TranslatedDateFormat out;
  TranslateDate(posix_format, out, 0);
  return out;
}

TimeFlags TimeFlagsOf(std::u16string_view time_format, std::u16string_view time_format_ampm) {
  const std::u16string format = ExpandTimeFormat(time_format, time_format_ampm, 0);
  bool hour_seen = false;
  TimeFlags flags;
  // The default is true, for formats without an hour; here %I, %l or a marker has to prove the
  // 12-hour clock.
  flags.twelve_hour_clock = false;
  for (size_t i = 0; i < format.size();) {
    if (format[i] != u'%' || i + 1 >= format.size()) {
      ++i;
      continue;
    }
    const Conversion c = ReadConversion(format, i);
    i += c.length;
    if (c.letter == u'p' || c.letter == u'P') {
      // Depends on the order of the walk: "%p %I:%M" meets the marker while no hour has been seen.
      if (!hour_seen) flags.marker_first = true;
      flags.twelve_hour_clock = true;
    } else if (!hour_seen &&
               (c.letter == u'H' || c.letter == u'I' || c.letter == u'k' || c.letter == u'l')) {
      hour_seen = true;
      const bool zero_by_default = c.letter == u'H' || c.letter == u'I';
      // An explicit flag overrides the letter's default: %-H has no leading zero, %0l has one.
      flags.leading_zero = c.padding == 0 ? zero_by_default : c.padding == u'0';
      if (c.letter == u'I' || c.letter == u'l') flags.twelve_hour_clock = true;
      if (i < format.size() && format[i] != u'%') flags.separator = format[i];
    }
  }
  // Drops whatever a marker alone has set; the defaults then build "h:mm:ss AMPM".
  if (!hour_seen) return TimeFlags{};
  return flags;
}

std::u16string LongTimeFormatOf(const TimeFlags& flags) {
  // The pattern has ':' whatever `flags.separator` is; the caller stores that character apart.
  std::u16string pattern = flags.leading_zero ? u"hh:mm:ss" : u"h:mm:ss";
  if (flags.twelve_hour_clock) {
    pattern = flags.marker_first ? u"AMPM " + pattern : pattern + u" AMPM";
  }
  return pattern;
}

std::u16string ShortTimeFormatOf(std::u16string_view long_time_format) {
  std::u16string pattern(long_time_format);
  const size_t at = pattern.find(u":mm:ss");
  // 6 is the length of ":mm:ss", so "hh:mm:ss AMPM" becomes "hh:mm AMPM"; a pattern without it
  // comes back unchanged.
  if (at != std::u16string::npos) pattern.replace(at, 6, u":mm");
  return pattern;
}
