/*
 * Runs literal POSIX format strings through the translation functions and compares the resulting
 * patterns, so no row depends on an installed locale. A date string gives its pattern and
 * separator in one call. A time string is first reduced to flags, the long pattern is built from
 * those, and the short pattern is derived from the long one, so a misread flag can fail several
 * checks of a row.
 */
#include "platform/format_settings_patterns.h"

#include <gtest/gtest.h>

#include "text/utf.h"

namespace {

TEST(TranslateDateFormat, ElementsLiteralsAndSeparator) {
  const struct {
    const char* posix;
    const char* pattern;
    // The first character of the first literal text: "%a, %-d %b %Y" gives a comma although spaces
    // follow. It is 0 when the elements touch, as in "%Y%m%d".
    char16_t separator;
  } cases[] = {
      {"%d.%m.%Y", "dd.MM.yyyy", u'.'},
      {"%m/%d/%y", "MM/dd/yy", u'/'},
      {"%Y-%m-%d", "yyyy-MM-dd", u'-'},
      {"%e %B %Y", "d MMMM yyyy", u' '},
      {"%a, %-d %b %Y", "ddd, d MMM yyyy", u','},
      {"%A %h %_m", "dddd MMM M", u' '},
      {"%D", "MM/dd/yy", u'/'},
      {"%F", "yyyy-MM-dd", u'-'},
      {"%Od.%Om.%EY", "dd.MM.yyyy", u'.'},
      // letters, ":", quotes and a "/" that is not the separator are quoted
      {"%d de %B de %Y", "dd \"de\" MMMM \"de\" yyyy", u' '},
      {"%Y.%m.%d/", "yyyy.MM.dd\"/\"", u'.'},
      {"%d:%m", "dd\":\"MM", u':'},
      {"%d'%m\"%Y", "dd\"'\"MM'\"'yyyy", u'\''},
      {"%Y\u5e74%m\u6708%d\u65e5", "yyyy\u5e74MM\u6708dd\u65e5", u'\u5e74'},
      {"%j %d", " dd", u' '},  // no short date element for the day of the year
      {"%Y%m%d", "yyyyMMdd", 0},
  };
  for (const auto& c : cases) {
    const TranslatedDateFormat out = TranslateDateFormat(FromUtf8(c.posix));
    EXPECT_EQ(ToUtf8(out.pattern), c.pattern) << c.posix;
    EXPECT_EQ(out.separator, c.separator) << c.posix;
  }
}

TEST(TimeFlagsOf, LongAndShortTimePatterns) {
  const struct {
    const char* time_format;
    const char* ampm_format;
    const char* long_time;
    const char* short_time;
    // Taken from the input, while the patterns keep ":" whatever it is: "%k.%M.%S" gives '.' here
    // but "h:mm:ss" as the long time.
    char16_t separator;
  } cases[] = {
      {"%H:%M:%S", "", "hh:mm:ss", "hh:mm", u':'},
      {"%T", "", "hh:mm:ss", "hh:mm", u':'},
      {"%k.%M.%S", "", "h:mm:ss", "h:mm", u'.'},
      {"%-H:%M", "", "h:mm:ss", "h:mm", u':'},
      {"%0k:%M", "", "hh:mm:ss", "hh:mm", u':'},
      {"%r", "%I:%M:%S %p", "hh:mm:ss AMPM", "hh:mm AMPM", u':'},
      {"%r", "", "hh:mm:ss AMPM", "hh:mm AMPM", u':'},
      {"%l:%M:%S %p", "", "h:mm:ss AMPM", "h:mm AMPM", u':'},
      {"%p %I:%M:%S", "", "AMPM hh:mm:ss", "AMPM hh:mm", u':'},
      {"%H:%M %p", "", "hh:mm:ss AMPM", "hh:mm AMPM", u':'},
      {"%R", "", "hh:mm:ss", "hh:mm", u':'},
      // no hour: no flag can be read, and each counts as 0
      {"", "", "h:mm:ss AMPM", "h:mm AMPM", 0},
      {"%M:%S", "", "h:mm:ss AMPM", "h:mm AMPM", 0},
  };
  for (const auto& c : cases) {
    const TimeFlags flags = TimeFlagsOf(FromUtf8(c.time_format), FromUtf8(c.ampm_format));
    const std::u16string long_time = LongTimeFormatOf(flags);
    EXPECT_EQ(ToUtf8(long_time), c.long_time) << c.time_format;
    // The input is the long pattern, not the flags: "AMPM hh:mm:ss" loses ":ss" and keeps its
    // leading marker.
    EXPECT_EQ(ToUtf8(ShortTimeFormatOf(long_time)), c.short_time) << c.time_format;
    EXPECT_EQ(flags.separator, c.separator) << c.time_format;
  }
}

}  // namespace
