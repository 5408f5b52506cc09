#include "export/value_formatting.h"

#include <algorithm>
#include <cmath>

#include "export/append_in_room.h"
#include "export/currency_quotient.h"
#include "export/date_decoding.h"
#include "export/decimal_text.h"
#include "export/general_number_form.h"

namespace {

// The forms have "." where the locale has ",": the decimal separator is the
// only character of the general form that can be a comma, so it is swapped
// before the form is made.
char16_t DotStrSeparator(const FormatSettings& settings) {
  return settings.decimal_separator == u',' ? u'.' : settings.decimal_separator;
}

}  // namespace

void AppendFloatToDotStr(std::u16string& out, double value, const FormatSettings& settings) {
  AppendGeneralNumberForm(out, value, DotStrSeparator(settings));
}

void AppendCurrencyToDotStr(std::u16string& out, int64_t ten_thousandths,
                            const FormatSettings& settings) {
  AppendInRoom(out, kMostCurrencyUnits,
               [&](char16_t* at) { return WriteCurrencyToDotStr(at, ten_thousandths, settings); });
}

char16_t* WriteCurrencyToDotStr(char16_t* at, int64_t ten_thousandths,
                                const FormatSettings& settings) {
  // A count below 10^15 has at most 15 significant digits, and the double
  // nearest count / 10000 is within 1.2e-16 of it, relatively: both roundings
  // of the general form (to 18 digits, then to 15) give back the count's own
  // digits, in the fixed form, since 0.0001 <= |value| < 10^11. Larger counts
  // take the general form of that nearest double.
  constexpr int64_t kExactLimit = 1'000'000'000'000'000;
  if (ten_thousandths <= -kExactLimit || ten_thousandths >= kExactLimit) {
    const std::u16string form = FloatToDotStr(CurrencyQuotient(ten_thousandths), settings);
    return std::copy(form.begin(), form.end(), at);
  }
  const uint64_t magnitude = ten_thousandths < 0 ? 0 - static_cast<uint64_t>(ten_thousandths)
                                                 : static_cast<uint64_t>(ten_thousandths);
  if (ten_thousandths < 0) *at++ = u'-';
  at = WriteDecimal(at, static_cast<int64_t>(magnitude / 10000));
  uint64_t fraction = magnitude % 10000;
  if (fraction == 0) return at;
  *at++ = DotStrSeparator(settings);
  int digits = 4;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --digits;
  }
  return WriteDecimal(at, static_cast<int64_t>(fraction), digits);
}

std::u16string FloatToDotStr(double value, const FormatSettings& settings) {
  std::u16string out;
  out.reserve(24);
  AppendFloatToDotStr(out, value, settings);
  return out;
}

void AppendDateToDottedStr(std::u16string& out, std::u16string_view separator, DateTimeValue date) {
  AppendInRoom(out, MostDottedDateUnits(separator),
               [&](char16_t* at) { return WriteDateToDottedStr(at, separator, date); });
}

char16_t* WriteDateToDottedStr(char16_t* at, std::u16string_view separator, DateTimeValue date) {
  const auto put = [&](std::u16string_view text) { at = std::copy(text.begin(), text.end(), at); };
  if (date == 0 || std::isnan(date)) {
    put(u"    ");
    put(separator);
    put(u"  ");
    put(separator);
    put(u"  ");
    return at;
  }
  const DateTimeParts parts = DecodeDateTime(date);
  at = WriteDecimal(at, parts.year);
  put(separator);
  at = WriteDecimal(at, parts.month, 2);
  put(separator);
  return WriteDecimal(at, parts.day, 2);
}

std::u16string DateToDottedStr(std::u16string_view separator, DateTimeValue date) {
  std::u16string out;
  AppendDateToDottedStr(out, separator, date);
  return out;
}

// The pattern element "c" is exactly this form.
LocaleDateTimeForm::LocaleDateTimeForm(const FormatSettings& settings) : pattern_(u"c", settings) {}

void LocaleDateTimeForm::Append(std::u16string& out, DateTimeValue value) const {
  pattern_.AppendTo(out, DecodeDateTime(value));
}

char16_t* LocaleDateTimeForm::Write(char16_t* at, DateTimeValue value) const {
  return pattern_.WriteTo(at, DecodeDateTime(value));
}

void AppendDateTimeToLocaleStr(std::u16string& out, DateTimeValue value,
                               const FormatSettings& settings) {
  LocaleDateTimeForm(settings).Append(out, value);
}

std::u16string DateTimeToLocaleStr(DateTimeValue value, const FormatSettings& settings) {
  std::u16string out;
  out.reserve(32);
  AppendDateTimeToLocaleStr(out, value, settings);
  return out;
}
