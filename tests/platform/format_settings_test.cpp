/*
 * Checks the settings built from POSIX locales, first by locale name and then through the
 * environment variables that choose one. Named locales are compared with literal values, and names
 * that supply nothing with a default-constructed FormatSettings. The environment test changes its
 * variables step by step and reads the settings again after each change, so its steps depend on
 * their order.
 */
#include "platform/format_settings.h"

#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_support.h"
#include "text/utf.h"

namespace {

// Tries to load every category of the locale and frees it at once; newlocale leaves the process's
// current locale as it was.
bool Installed(const char* name) {
  locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
  if (locale == nullptr) return false;
  freelocale(locale);
  return true;
}

// Rows fill this by position, and neighbouring fields share types, so two swapped values would
// still compile. The narrow strings are UTF-8.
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
      {"C.UTF-8", u'.', u'/', u':', "m/d/yy", "h:mm:ss AMPM", "h:mm AMPM", "am", "pm", "January",
       "Mar", "Sunday", "Wed"},
      {"pl_PL.UTF-8", u',', u'.', u':', "dd.MM.yyyy", "hh:mm:ss", "hh:mm", "am", "pm",
       "stycze\u0144", "mar", "niedziela", "\u015bro"},
      {"de_DE.UTF-8", u',', u'.', u':', "dd.MM.yyyy", "hh:mm:ss", "hh:mm", "am", "pm", "Januar",
       "M\u00e4r", "Sonntag", "Mi"},
      {"en_US.UTF-8", u'.', u'/', u':', "MM/dd/yyyy", "hh:mm:ss AMPM", "hh:mm AMPM", "AM", "PM",
       "January", "Mar", "Sunday", "Wed"},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.locale);
    // A missing locale ends the whole test here, so the rows after it are not checked.
    ASSERT_TRUE(Installed(c.locale)) << "locale missing; run scripts/setup as root";
    const FormatSettings s = FormatSettingsForLocale(c.locale);
    EXPECT_EQ(s.decimal_separator, c.decimal);
    EXPECT_EQ(s.date_separator, c.date_separator);
    EXPECT_EQ(s.time_separator, c.time_separator);
    EXPECT_EQ(ToUtf8(s.short_date_format), c.short_date);
    EXPECT_EQ(ToUtf8(s.long_time_format), c.long_time);
    EXPECT_EQ(ToUtf8(s.short_time_format), c.short_time);
    EXPECT_EQ(ToUtf8(s.time_am_string), c.am);
    EXPECT_EQ(ToUtf8(s.time_pm_string), c.pm);
    EXPECT_EQ(ToUtf8(s.long_month_names[0]), c.january);
    // Months count from January at 0, so 2 is March; days count from Sunday at 0, so 3 is
    // Wednesday.
    EXPECT_EQ(ToUtf8(s.short_month_names[2]), c.short_march);
    EXPECT_EQ(ToUtf8(s.long_day_names[0]), c.sunday);
    EXPECT_EQ(ToUtf8(s.short_day_names[3]), c.short_wednesday);
    // The same for each row, so it is no field of Expected.
    EXPECT_EQ(ToUtf8(s.long_date_format), "mmmm d, yyyy");
  }
}

TEST(FormatSettingsForLocale, LocalesThatSupplyNothingGiveTheDefaults) {
  const FormatSettings defaults;
  for (const char* name : {"C", "POSIX", "C.UTF-8", "", "xx_NOWHERE.UTF-8"}) {
    const FormatSettings s = FormatSettingsForLocale(name);
    EXPECT_EQ(s.decimal_separator, defaults.decimal_separator) << name;
    EXPECT_EQ(s.short_date_format, defaults.short_date_format) << name;
    EXPECT_EQ(s.long_time_format, defaults.long_time_format) << name;
    EXPECT_EQ(s.time_am_string, defaults.time_am_string) << name;
    EXPECT_EQ(s.long_month_names, defaults.long_month_names) << name;
    EXPECT_EQ(s.short_day_names, defaults.short_day_names) << name;
  }
}

TEST(ReadFormatSettings, NumbersAndTimesFollowTheirOwnVariables) {
  ScopedEnv env;
  // LC_ALL outranks the other variables, so an inherited value would hide the LANG set next.
  env.Set("LC_ALL", nullptr);
  env.Set("LANG", "de_DE.UTF-8");
  env.Set("LC_NUMERIC", nullptr);
  env.Set("LC_TIME", nullptr);
  FormatSettings s = ReadFormatSettings();
  EXPECT_EQ(s.decimal_separator, u',');
  EXPECT_EQ(s.long_month_names[0], u"Januar");

  // LANG still names German, so both values show a category's own variable winning: '.' instead of
  // ',' and a Polish month instead of "Januar".
  env.Set("LC_NUMERIC", "en_US.UTF-8");
  env.Set("LC_TIME", "pl_PL.UTF-8");
  s = ReadFormatSettings();
  EXPECT_EQ(s.decimal_separator, u'.');
  EXPECT_EQ(s.short_date_format, u"dd.MM.yyyy");
  EXPECT_EQ(s.long_month_names[0], u"stycze\u0144");

  // LC_TIME still names Polish, which would give "dd.MM.yyyy"; LC_ALL overrides it.
  env.Set("LC_ALL", "en_US.UTF-8");
  s = ReadFormatSettings();
  EXPECT_EQ(s.short_date_format, u"MM/dd/yyyy");
  EXPECT_EQ(s.time_pm_string, u"PM");

  // "C" counts as a choice too: the defaults come back rather than the Polish or German values
  // still set below it.
  env.Set("LC_ALL", "C");
  s = ReadFormatSettings();
  EXPECT_EQ(s.short_date_format, u"m/d/yy");
  EXPECT_EQ(s.long_time_format, u"h:mm:ss AMPM");
}

}  // namespace
