#pragma once

#include <array>
#include <string>

/// The locale-dependent settings of number and date-time forms, read once at
/// start-up. The defaults are the values used when the locale supplies none.
struct FormatSettings {
  char16_t decimal_separator = u'.';
  char16_t date_separator = u'/';
  char16_t time_separator = u':';
  std::u16string short_date_format = u"m/d/yy";
  std::u16string long_date_format = u"mmmm d, yyyy";
  std::u16string long_time_format = u"h:mm:ss AMPM";
  std::u16string short_time_format = u"h:mm AMPM";
  std::u16string time_am_string = u"am";
  std::u16string time_pm_string = u"pm";
  std::array<std::u16string, 12> short_month_names = {u"Jan", u"Feb", u"Mar", u"Apr",
                                                      u"May", u"Jun", u"Jul", u"Aug",
                                                      u"Sep", u"Oct", u"Nov", u"Dec"};
  std::array<std::u16string, 12> long_month_names = {
      u"January", u"February", u"March",     u"April",   u"May",      u"June",
      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  std::array<std::u16string, 7> short_day_names = {u"Sun", u"Mon", u"Tue", u"Wed",
                                                   u"Thu", u"Fri", u"Sat"};
  std::array<std::u16string, 7> long_day_names = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                  u"Thursday", u"Friday", u"Saturday"};
};

/// Reads the settings from the user's regional settings: on Windows the user's
/// locale with the user's own changes (GetLocaleInfoEx); on POSIX the locale
/// of LC_ALL, else LC_TIME or LC_NUMERIC, else LANG, where the C and POSIX
/// locales give the defaults.
FormatSettings ReadFormatSettings();

/// The settings of one named locale: a Windows locale name ("pl-PL"), or a
/// POSIX one ("pl_PL.UTF-8"), where the C, POSIX and C.* locales give the
/// defaults. A locale the system does not know gives the defaults.
FormatSettings FormatSettingsForLocale(const std::string& locale_name);
