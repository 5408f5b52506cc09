/*
 * Fills the format settings from the system's locale database. The settings start as the defaults,
 * and the number step and then the time step each open their own locale object and overwrite only
 * what that locale supplies. Texts are brought from the locale's codeset to UTF-16 first, and its
 * date and time formats then pass through the pattern translation. The process's global locale is
 * not changed.
 */
#include "platform/format_settings.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <string_view>
#include <utility>

#include "platform/format_settings_patterns.h"
#include "platform/settings.h"
#include "text/utf.h"

namespace {

// The C, POSIX and C.* locales carry no regional settings of their own.
bool SuppliesNone(const std::string& name) {
  // The prefix test catches names such as "C.UTF-8".
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// A locale object for one category, released on scope exit; never the global locale.
class LocaleHandle {
 public:
  LocaleHandle(int category_mask, const std::string& name)
      // With the locale's own LC_CTYPE, CODESET names the codeset of its texts.
      : locale_(SuppliesNone(name)
                    ? nullptr
                    : newlocale(category_mask | LC_CTYPE_MASK, name.c_str(), nullptr)) {}
  ~LocaleHandle() {
    if (locale_ != nullptr) freelocale(locale_);
  }
  // The object owns `locale_`; a copy would free it twice.
  LocaleHandle(const LocaleHandle&) = delete;
  LocaleHandle& operator=(const LocaleHandle&) = delete;

  // False for a locale without settings of its own and for one that newlocale does not know. Test
  // it before calling Item, which needs a real locale object.
  explicit operator bool() const { return locale_ != nullptr; }

  // An item as UTF-16, converted from the locale's own codeset.
  std::u16string Item(nl_item item) const {
    const char* text = nl_langinfo_l(item, locale_);
    if (text == nullptr) return {};
    const std::string_view codeset = nl_langinfo_l(CODESET, locale_);
    if (codeset == "UTF-8") return FromUtf8(text);
    return FromUtf8(ToUtf8FromCodeset(text, std::string(codeset)));
  }

 private:
  static std::string ToUtf8FromCodeset(const char* text, const std::string& codeset) {
    iconv_t cd = iconv_open("UTF-8", codeset.c_str());
    // With no converter for the codeset, the bytes go on unchanged and are read as UTF-8.
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string in(text);
    // Room for four bytes of UTF-8 for each input byte, and a few more: one byte of input gets 8.
    std::string out(in.size() * 4 + 4, '\0');
    char* in_ptr = in.data();
    char* out_ptr = out.data();
    size_t in_left = in.size();
    size_t out_left = out.size();
    iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    // `out_left` is the room iconv did not use: if 2 of 8 bytes were written, 6 are cut off. Where
    // iconv stops early, the text converted so far is kept.
    out.resize(out.size() - out_left);
    return out;
  }

  locale_t locale_;
};

void ReadNumberSettings(const std::string& name, FormatSettings& settings) {
  const LocaleHandle locale(LC_NUMERIC_MASK, name);
  if (!locale) return;
  const std::u16string radix = locale.Item(RADIXCHAR);
  // The setting holds one UTF-16 unit, so only the first is taken.
  if (!radix.empty()) settings.decimal_separator = radix[0];
}

// Keeps the default where the locale leaves an item empty.
void Take(std::u16string value, std::u16string& setting) {
  if (!value.empty()) setting = std::move(value);
}

std::u16string Either(std::u16string first, std::u16string second) {
  return first.empty() ? second : first;
}

// Leaves `long_date_format` at its default. An unknown locale returns before anything is changed.
void ReadTimeSettings(const std::string& name, FormatSettings& settings) {
  const LocaleHandle locale(LC_TIME_MASK, name);
  if (!locale) return;

  const TranslatedDateFormat date = TranslateDateFormat(locale.Item(D_FMT));
  if (!date.pattern.empty()) {
    settings.short_date_format = date.pattern;
    // A format without literal characters, such as "%d%m%y", has no separator and leaves the
    // default one.
    if (date.separator != 0) settings.date_separator = date.separator;
  }

  // T_FMT_AMPM matters only where T_FMT contains %r.
  const TimeFlags flags = TimeFlagsOf(locale.Item(T_FMT), locale.Item(T_FMT_AMPM));
  settings.long_time_format = LongTimeFormatOf(flags);
  settings.short_time_format = ShortTimeFormatOf(settings.long_time_format);
  if (flags.separator != 0) settings.time_separator = flags.separator;
  // A locale may leave its markers empty; "am" and "pm" then stay.
  Take(locale.Item(AM_STR), settings.time_am_string);
  Take(locale.Item(PM_STR), settings.time_pm_string);

  for (int i = 0; i < 12; ++i) {
    const size_t index = static_cast<size_t>(i);
    // The forms that name a month by itself ("styczeń", not "stycznia").
    Take(Either(locale.Item(static_cast<nl_item>(_NL_ABALTMON_1 + i)),
                locale.Item(static_cast<nl_item>(ABMON_1 + i))),
         settings.short_month_names[index]);
    // MON_1 steps in where the locale has no separate form; if both are empty, the English name
    // stays.
    Take(Either(locale.Item(static_cast<nl_item>(ALTMON_1 + i)),
                locale.Item(static_cast<nl_item>(MON_1 + i))),
         settings.long_month_names[index]);
  }
  for (int i = 0; i < 7; ++i) {
    const size_t index = static_cast<size_t>(i);
    // ABDAY_1 and DAY_1 are Sunday, as is index 0 of the settings, so no shift is needed.
    Take(locale.Item(static_cast<nl_item>(ABDAY_1 + i)), settings.short_day_names[index]);
    Take(locale.Item(static_cast<nl_item>(DAY_1 + i)), settings.long_day_names[index]);
  }
}

// The number settings of one locale and the date-time settings of another.
FormatSettings FormatSettingsForLocales(const std::string& numeric_locale,
                                        const std::string& time_locale) {
  FormatSettings settings;
  ReadNumberSettings(numeric_locale, settings);
  ReadTimeSettings(time_locale, settings);
  return settings;
}

}  // namespace

FormatSettings FormatSettingsForLocale(const std::string& locale_name) {
  return FormatSettingsForLocales(locale_name, locale_name);
}

FormatSettings ReadFormatSettings() {
  // Each category is looked up by itself, so numbers may follow one locale and dates another.
  return FormatSettingsForLocales(LocaleNameFor("LC_NUMERIC"), LocaleNameFor("LC_TIME"));
}
