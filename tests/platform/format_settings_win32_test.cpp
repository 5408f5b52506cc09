#include <gtest/gtest.h>

#include "platform/format_settings.h"
#include "text/utf.h"

namespace {

struct Expected {
  const char* locale;
  char16_t decimal;
  char16_t date_separator;
  char16_t time_separator;
  const char* short_date;
  const char* long_date;
  const char* long_time;
  const char* short_time;
  const char* am;
  const char* pm;
  const char* january;
  const char* short_march;
  const char* sunday;
  const char* short_wednesday;
};

// The values are the system's locale data; the cases show each one landing in
// its own setting (days counted from Sunday, months from January) and the long
// time pattern built from the locale's flags.
TEST(FormatSettingsForLocale, OneRowPerLocale) {
  const Expected cases[] = {
      {"pl-PL", u',', u'.', u':', "d.MM.yyyy", "dddd, d MMMM yyyy", "hh:mm:ss", "hh:mm", "AM", "PM",
       "stycze\u0144", "mar", "niedziela", "\u015br."},
      {"de-DE", u',', u'.', u':', "d.M.yyyy", "dddd, d. MMMM yyyy", "hh:mm:ss", "hh:mm", "AM", "PM",
       "Januar", "M\u00e4r", "Sonntag", "Mi."},
      {"en-US", u'.', u'/', u':', "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm:ss AMPM", "h:mm AMPM",
       "AM", "PM", "January", "Mar", "Sunday", "Wed"},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.locale);
    const FormatSettings s = FormatSettingsForLocale(c.locale);
    EXPECT_EQ(s.decimal_separator, c.decimal);
    EXPECT_EQ(s.date_separator, c.date_separator);
    EXPECT_EQ(s.time_separator, c.time_separator);
    EXPECT_EQ(ToUtf8(s.short_date_format), c.short_date);
    EXPECT_EQ(ToUtf8(s.long_date_format), c.long_date);
    EXPECT_EQ(ToUtf8(s.long_time_format), c.long_time);
    EXPECT_EQ(ToUtf8(s.short_time_format), c.short_time);
    EXPECT_EQ(ToUtf8(s.time_am_string), c.am);
    EXPECT_EQ(ToUtf8(s.time_pm_string), c.pm);
    EXPECT_EQ(ToUtf8(s.long_month_names[0]), c.january);
    EXPECT_EQ(ToUtf8(s.short_month_names[2]), c.short_march);
    EXPECT_EQ(ToUtf8(s.long_day_names[0]), c.sunday);
    EXPECT_EQ(ToUtf8(s.short_day_names[3]), c.short_wednesday);
  }
}

TEST(FormatSettingsForLocale, AnUnknownLocaleGivesTheDefaults) {
  const FormatSettings defaults;
  const FormatSettings s = FormatSettingsForLocale("xx-NOWHERE");
  EXPECT_EQ(s.decimal_separator, defaults.decimal_separator);
  EXPECT_EQ(s.short_date_format, defaults.short_date_format);
  EXPECT_EQ(s.long_date_format, defaults.long_date_format);
  // The flags cannot be read and count as 0: no leading zero, the 12-hour
  // clock, the marker after the time.
  EXPECT_EQ(s.long_time_format, u"h:mm:ss AMPM");
  EXPECT_EQ(s.time_am_string, defaults.time_am_string);
  EXPECT_EQ(s.long_month_names, defaults.long_month_names);
  EXPECT_EQ(s.short_day_names, defaults.short_day_names);
}

}  // namespace
