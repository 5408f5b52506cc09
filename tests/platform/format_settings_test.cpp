#include "platform/format_settings.h"

#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "text/utf.h"
#include "tests/test_support.h"

namespace {

bool Installed(const char* name) {
  locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
  if (locale == nullptr) return false;
  freelocale(locale);
  return true;
}

struct Expected {
  const char* locale;
  char16_t decimal;
  char16_t date_separator;
  char16_t time_separator;
  const char* short_date;
  const char* long_time;
  const char* short_time;
  const char* am;
  const char* pm;
  const char* january;
  const char* short_march;
  const char* sunday;
  const char* short_wednesday;
};

TEST(FormatSettingsForLocale, OneRowPerLocale) {
  const Expected cases[] = {
      {"C.UTF-8", u'.', u'/', u':', "m/d/yy", "h:mm:ss AMPM", "h:mm AMPM", "am", "pm",
       "January", "Mar", "Sunday", "Wed"},
      {"pl_PL.UTF-8", u',', u'.', u':', "dd.MM.yyyy", "hh:mm:ss", "hh:mm", "am", "pm",
       "stycze\u0144", "mar", "niedziela", "\u015bro"},
      {"de_DE.UTF-8", u',', u'.', u':', "dd.MM.yyyy", "hh:mm:ss", "hh:mm", "am", "pm",
       "Januar", "M\u00e4r", "Sonntag", "Mi"},
      {"en_US.UTF-8", u'.', u'/', u':', "MM/dd/yyyy", "hh:mm:ss AMPM", "hh:mm AMPM", "AM",
       "PM", "January", "Mar", "Sunday", "Wed"},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.locale);
    ASSERT_TRUE(Installed(c.locale)) << "locale missing; run scripts/setup as root";
    const FormatSettings s = FormatSettingsForLocale(c.locale);
    EXPECT_EQ(s.DecimalSeparator, c.decimal);
    EXPECT_EQ(s.DateSeparator, c.date_separator);
    EXPECT_EQ(s.TimeSeparator, c.time_separator);
    EXPECT_EQ(ToUtf8(s.ShortDateFormat), c.short_date);
    EXPECT_EQ(ToUtf8(s.LongTimeFormat), c.long_time);
    EXPECT_EQ(ToUtf8(s.ShortTimeFormat), c.short_time);
    EXPECT_EQ(ToUtf8(s.TimeAMString), c.am);
    EXPECT_EQ(ToUtf8(s.TimePMString), c.pm);
    EXPECT_EQ(ToUtf8(s.LongMonthNames[0]), c.january);
    EXPECT_EQ(ToUtf8(s.ShortMonthNames[2]), c.short_march);
    EXPECT_EQ(ToUtf8(s.LongDayNames[0]), c.sunday);
    EXPECT_EQ(ToUtf8(s.ShortDayNames[3]), c.short_wednesday);
    EXPECT_EQ(ToUtf8(s.LongDateFormat), "mmmm d, yyyy");
  }
}

TEST(FormatSettingsForLocale, LocalesThatSupplyNothingGiveTheDefaults) {
  const FormatSettings defaults;
  for (const char* name : {"C", "POSIX", "C.UTF-8", "", "xx_NOWHERE.UTF-8"}) {
    const FormatSettings s = FormatSettingsForLocale(name);
    EXPECT_EQ(s.DecimalSeparator, defaults.DecimalSeparator) << name;
    EXPECT_EQ(s.ShortDateFormat, defaults.ShortDateFormat) << name;
    EXPECT_EQ(s.LongTimeFormat, defaults.LongTimeFormat) << name;
    EXPECT_EQ(s.TimeAMString, defaults.TimeAMString) << name;
    EXPECT_EQ(s.LongMonthNames, defaults.LongMonthNames) << name;
    EXPECT_EQ(s.ShortDayNames, defaults.ShortDayNames) << name;
  }
}

TEST(ReadFormatSettings, NumbersAndTimesFollowTheirOwnVariables) {
  ScopedEnv env;
  env.Set("LC_ALL", nullptr);
  env.Set("LANG", "de_DE.UTF-8");
  env.Set("LC_NUMERIC", nullptr);
  env.Set("LC_TIME", nullptr);
  FormatSettings s = ReadFormatSettings();
  EXPECT_EQ(s.DecimalSeparator, u',');
  EXPECT_EQ(s.LongMonthNames[0], u"Januar");

  env.Set("LC_NUMERIC", "en_US.UTF-8");
  env.Set("LC_TIME", "pl_PL.UTF-8");
  s = ReadFormatSettings();
  EXPECT_EQ(s.DecimalSeparator, u'.');
  EXPECT_EQ(s.ShortDateFormat, u"dd.MM.yyyy");
  EXPECT_EQ(s.LongMonthNames[0], u"stycze\u0144");

  env.Set("LC_ALL", "en_US.UTF-8");
  s = ReadFormatSettings();
  EXPECT_EQ(s.ShortDateFormat, u"MM/dd/yyyy");
  EXPECT_EQ(s.TimePMString, u"PM");

  env.Set("LC_ALL", "C");
  s = ReadFormatSettings();
  EXPECT_EQ(s.ShortDateFormat, u"m/d/yy");
  EXPECT_EQ(s.LongTimeFormat, u"h:mm:ss AMPM");
}

}  // namespace
