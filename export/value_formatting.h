#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/date_time_value.h"
#include "export/date_time_pattern.h"
#include "export/decimal_text.h"
#include "platform/format_settings.h"

// Each form is written either appended to a text or into room for its longest
// form (Write...: from `at`, returning the end of what it wrote).

/// Appends the general number form (at most 15 significant digits) with every
/// "," replaced by "."; "0", "INF", "-INF", "NAN" for the special values.
void AppendFloatToDotStr(std::u16string& out, double value, const FormatSettings& settings);
/// The same form on its own.
std::u16string FloatToDotStr(double value, const FormatSettings& settings);
/// Appends FloatToDotStr of the double nearest a count of ten-thousandths
/// divided by 10000 (CurrencyQuotient), the form of a currency value, without
/// going through the general number form where the count's own digits give
/// the same text.
void AppendCurrencyToDotStr(std::u16string& out, int64_t ten_thousandths,
                            const FormatSettings& settings);
/// The most units of a currency form: the sign, the whole part, the separator
/// and four decimals, or the general form of a larger count, which is shorter.
inline constexpr size_t kMostCurrencyUnits = 2 + MostDecimalUnits() + MostDecimalUnits(4);
char16_t* WriteCurrencyToDotStr(char16_t* at, int64_t ten_thousandths,
                                const FormatSettings& settings);

/// Appends year, month and day joined by `separator`; the zero date gives the
/// blank date.
void AppendDateToDottedStr(std::u16string& out, std::u16string_view separator, DateTimeValue date);
/// The most units of a dotted date with `separator`.
constexpr size_t MostDottedDateUnits(std::u16string_view separator) {
  return MostDecimalUnits() + 2 * (separator.size() + MostDecimalUnits(2));
}
char16_t* WriteDateToDottedStr(char16_t* at, std::u16string_view separator, DateTimeValue date);
/// The same form on its own.
std::u16string DateToDottedStr(std::u16string_view separator, DateTimeValue date);

/// short_date_format and, unless the time is 00:00:00, a space and
/// long_time_format: the locale's date-time form, its patterns read once for
/// every value of an export. `settings` must outlive it.
class LocaleDateTimeForm {
 public:
  explicit LocaleDateTimeForm(const FormatSettings& settings);
  void Append(std::u16string& out, DateTimeValue value) const;
  char16_t* Write(char16_t* at, DateTimeValue value) const;
  size_t MostUnits() const { return pattern_.MostUnits(); }

 private:
  DateTimePattern pattern_;
};
/// Appends the locale's date-time form of one value.
void AppendDateTimeToLocaleStr(std::u16string& out, DateTimeValue value,
                               const FormatSettings& settings);
/// The same form on its own.
std::u16string DateTimeToLocaleStr(DateTimeValue value, const FormatSettings& settings);
