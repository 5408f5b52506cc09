#include <windows.h>

#include <optional>

#include "platform/format_settings.h"
#include "platform/format_settings_patterns.h"
#include "platform/wide_string_win32.h"
#include "text/utf.h"

namespace {

// One locale's items; nullptr names the user's locale with the user's own
// changes to it (the regional settings of the control panel).
class LocaleItems {
 public:
  explicit LocaleItems(const wchar_t* locale) : locale_(locale) {}

  // A text item, or nothing when the locale does not supply it.
  std::optional<std::u16string> Text(LCTYPE item) const {
    wchar_t buffer[256];
    const int length = GetLocaleInfoEx(locale_, item, buffer, static_cast<int>(std::size(buffer)));
    if (length <= 0) return std::nullopt;
    return FromWide(buffer, static_cast<size_t>(length - 1));
  }

  // A numeric item; one that cannot be read counts as 0.
  DWORD Number(LCTYPE item) const {
    DWORD value = 0;
    if (GetLocaleInfoEx(locale_, item | LOCALE_RETURN_NUMBER, reinterpret_cast<wchar_t*>(&value),
                        sizeof value / sizeof(wchar_t)) <= 0) {
      return 0;
    }
    return value;
  }

  void Take(LCTYPE item, std::u16string& setting) const {
    if (auto value = Text(item)) setting = std::move(*value);
  }

  void TakeCharacter(LCTYPE item, char16_t& setting) const {
    if (auto value = Text(item); value && !value->empty()) setting = (*value)[0];
  }

 private:
  const wchar_t* locale_;
};

FormatSettings SettingsOf(const LocaleItems& locale) {
  FormatSettings settings;
  locale.TakeCharacter(LOCALE_SDECIMAL, settings.decimal_separator);
  locale.TakeCharacter(LOCALE_SDATE, settings.date_separator);
  locale.TakeCharacter(LOCALE_STIME, settings.time_separator);
  locale.Take(LOCALE_SSHORTDATE, settings.short_date_format);
  locale.Take(LOCALE_SLONGDATE, settings.long_date_format);

  TimeFlags flags;
  flags.leading_zero = locale.Number(LOCALE_ITLZERO) != 0;
  flags.twelve_hour_clock = locale.Number(LOCALE_ITIME) == 0;
  flags.marker_first = locale.Number(LOCALE_ITIMEMARKPOSN) != 0;
  settings.long_time_format = LongTimeFormatOf(flags);
  settings.short_time_format = ShortTimeFormatOf(settings.long_time_format);
  locale.Take(LOCALE_S1159, settings.time_am_string);
  locale.Take(LOCALE_S2359, settings.time_pm_string);

  for (int i = 0; i < 12; ++i) {
    const auto index = static_cast<size_t>(i);
    const auto month = static_cast<LCTYPE>(i);
    locale.Take(LOCALE_SABBREVMONTHNAME1 + month, settings.short_month_names[index]);
    locale.Take(LOCALE_SMONTHNAME1 + month, settings.long_month_names[index]);
  }
  // The settings count days from Sunday, Windows from Monday.
  for (int i = 0; i < 7; ++i) {
    const auto index = static_cast<size_t>(i);
    const auto day = static_cast<LCTYPE>((i + 6) % 7);
    locale.Take(LOCALE_SABBREVDAYNAME1 + day, settings.short_day_names[index]);
    locale.Take(LOCALE_SDAYNAME1 + day, settings.long_day_names[index]);
  }
  return settings;
}

}  // namespace

FormatSettings FormatSettingsForLocale(const std::string& locale_name) {
  // An unknown name supplies nothing: every call fails and the defaults stay.
  const std::u16string name = FromUtf8(locale_name);
  return SettingsOf(LocaleItems(Wide(name)));
}

FormatSettings ReadFormatSettings() { return SettingsOf(LocaleItems(LOCALE_NAME_USER_DEFAULT)); }
