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
    EXPECT_EQ(s.DecimalSeparator, c.decimal);
    EXPECT_EQ(s.DateSeparator, c.date_separator);
    EXPECT_EQ(s.TimeSeparator, c.time_separator);
    EXPECT_EQ(ToUtf8(s.ShortDateFormat), c.short_date);
    EXPECT_EQ(ToUtf8(s.LongDateFormat), c.long_date);
    EXPECT_EQ(ToUtf8(s.LongTimeFormat), c.long_time);
    EXPECT_EQ(ToUtf8(s.ShortTimeFormat), c.short_time);
    EXPECT_EQ(ToUtf8(s.TimeAMString), c.am);
    EXPECT_EQ(ToUtf8(s.TimePMString), c.pm);
    EXPECT_EQ(ToUtf8(s.LongMonthNames[0]), c.january);
    EXPECT_EQ(ToUtf8(s.ShortMonthNames[2]), c.short_march);
    EXPECT_EQ(ToUtf8(s.LongDayNames[0]), c.sunday);
    EXPECT_EQ(ToUtf8(s.ShortDayNames[3]), c.short_wednesday);
  }
}

TEST(FormatSettingsForLocale, AnUnknownLocaleGivesTheDefaults) {
  const FormatSettings defaults;
  const FormatSettings s = FormatSettingsForLocale("xx-NOWHERE");
  EXPECT_EQ(s.DecimalSeparator, defaults.DecimalSeparator);
  EXPECT_EQ(s.ShortDateFormat, defaults.ShortDateFormat);
  EXPECT_EQ(s.LongDateFormat, defaults.LongDateFormat);
  // The flags cannot be read and count as 0: no leading zero, the 12-hour
  // clock, the marker after the time.
  EXPECT_EQ(s.LongTimeFormat, u"h:mm:ss AMPM");
  EXPECT_EQ(s.TimeAMString, defaults.TimeAMString);
  EXPECT_EQ(s.LongMonthNames, defaults.LongMonthNames);
  EXPECT_EQ(s.ShortDayNames, defaults.ShortDayNames);
}

}  // namespace
