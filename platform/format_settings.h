#pragma once

#include <array>
#include <string>

/// The locale-dependent settings of number and date-time forms, read once at
/// start-up. The defaults are the values used when the locale supplies none.
struct FormatSettings {
  char16_t DecimalSeparator = u'.';
  char16_t DateSeparator = u'/';
  char16_t TimeSeparator = u':';
  std::u16string ShortDateFormat = u"m/d/yy";
  std::u16string LongDateFormat = u"mmmm d, yyyy";
  std::u16string LongTimeFormat = u"h:mm:ss AMPM";
  std::u16string ShortTimeFormat = u"h:mm AMPM";
  std::u16string TimeAMString = u"am";
  std::u16string TimePMString = u"pm";
  std::array<std::u16string, 12> ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr",
                                                    u"May", u"Jun", u"Jul", u"Aug",
                                                    u"Sep", u"Oct", u"Nov", u"Dec"};
  std::array<std::u16string, 12> LongMonthNames = {
      u"January", u"February", u"March",     u"April",   u"May",      u"June",
      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  std::array<std::u16string, 7> ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed",
                                                 u"Thu", u"Fri", u"Sat"};
  std::array<std::u16string, 7> LongDayNames = {u"Sunday",   u"Monday", u"Tuesday",
                                                u"Wednesday", u"Thursday", u"Friday",
                                                u"Saturday"};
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
