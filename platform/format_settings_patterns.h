#pragma once

#include <string>
#include <string_view>

/// A short date pattern translated from a POSIX date format (nl_langinfo's
/// D_FMT), with the first separator character it holds.
struct TranslatedDateFormat {
  std::u16string pattern;
  char16_t separator = 0;  // 0 when the format has no separator
};

/// Translates %d, %e, %m, %y, %Y, %b, %B, %a and %A (and %D, %F) into pattern
/// elements; other characters are literal, quoted where a pattern would misread
/// them; other conversions are dropped.
TranslatedDateFormat TranslateDateFormat(std::u16string_view posix_format);

/// The three flags the long time pattern is built from.
struct TimeFlags {
  bool leading_zero = false;
  bool twelve_hour_clock = true;
  bool marker_first = false;
  char16_t separator = 0;  // the character after the hour, 0 when there is none
};

/// The flags a POSIX time format (T_FMT, with T_FMT_AMPM for %r) implies: %H and
/// %I have a leading zero, %k and %l none; %I, %l, %r or %p mean the 12-hour
/// clock; %p before the hour puts the marker first. A format without an hour
/// gives the flags that cannot be read: all 0.
TimeFlags TimeFlagsOf(std::u16string_view time_format, std::u16string_view time_format_ampm);

/// "h" or "hh", then ":mm:ss", then " AMPM" or "AMPM " in front on the 12-hour clock.
std::u16string LongTimeFormatOf(const TimeFlags& flags);

/// The long time pattern with ":mm" in place of ":mm:ss".
std::u16string ShortTimeFormatOf(std::u16string_view long_time_format);
