#include "export/date_time_pattern.h"

#include <cstddef>

#include "export/decimal_text.h"

namespace {

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool IsQuote(char16_t c) { return c == u'\'' || c == u'"'; }

// Whether `text` starts with `prefix` (ASCII capitals), letter case ignored.
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool StartsMarker(std::u16string_view text) {
  return StartsWithIgnoringCase(text, u"AM/PM") || StartsWithIgnoringCase(text, u"A/P") ||
         StartsWithIgnoringCase(text, u"AMPM");
}

template <size_t N>
const std::u16string& Name(const std::array<std::u16string, N>& names, int32_t index) {
  static const std::u16string kNone;
  return index >= 0 && static_cast<size_t>(index) < N ? names[static_cast<size_t>(index)] : kNone;
}

// Milliseconds do not count: 00:00:00.750 has none.
bool HasTimeOfDay(const DateTimeParts& parts) {
  return parts.hour != 0 || parts.minute != 0 || parts.second != 0;
}

class PatternExpander {
 public:
  PatternExpander(std::u16string& out, const DateTimeParts& parts,
                  const FormatSettings& settings)
      : out_(out), parts_(parts), settings_(settings) {}

  void Expand(std::u16string_view pattern, bool nested) const;

 private:
  // The hour on the clock the pattern asks for; looks ahead from `rest` for the
  // first "a" outside quotes before the next hour element.
  int32_t Hour(std::u16string_view rest, bool& use_12_hour_clock) const;

  std::u16string& out_;
  const DateTimeParts& parts_;
  const FormatSettings& settings_;
};

int32_t PatternExpander::Hour(std::u16string_view rest, bool& use_12_hour_clock) const {
  char16_t quote = 0;
  for (size_t i = 0; i < rest.size() && !use_12_hour_clock; ++i) {
    const char16_t c = rest[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (Upper(c) == u'A') {
      use_12_hour_clock = StartsMarker(rest.substr(i));
      break;
    } else if (Upper(c) == u'H') {
      break;
    }
  }
  if (!use_12_hour_clock) return parts_.hour;
  if (parts_.hour == 0) return 12;
  return parts_.hour > 12 ? parts_.hour - 12 : parts_.hour;
}

void PatternExpander::Expand(std::u16string_view pattern, bool nested) const {
  char16_t last_letter = 0;  // the last letter element, capitalised; 'N' for minutes
  bool use_12_hour_clock = false;
  size_t i = 0;
  while (i < pattern.size()) {
    const char16_t c = pattern[i];
    if (IsQuote(c)) {
      const size_t close = pattern.find(c, i + 1);
      const size_t end = close == std::u16string_view::npos ? pattern.size() : close;
      out_.append(pattern.substr(i + 1, end - i - 1));
      i = end == pattern.size() ? end : end + 1;
      continue;
    }
    const char16_t token = Upper(c);
    if (token == u'A') {
      const std::u16string_view rest = pattern.substr(i);
      const bool pm = parts_.hour >= 12;
      size_t length = 1;
      if (StartsWithIgnoringCase(rest, u"AM/PM")) {
        out_.append(rest.substr(pm ? 3 : 0, 2));
        length = 5;
        use_12_hour_clock = true;
      } else if (StartsWithIgnoringCase(rest, u"A/P")) {
        out_ += rest[pm ? 2 : 0];
        length = 3;
        use_12_hour_clock = true;
      } else if (StartsWithIgnoringCase(rest, u"AMPM")) {
        out_.append(pm ? settings_.TimePMString : settings_.TimeAMString);
        length = 4;
        use_12_hour_clock = true;
      } else if (StartsWithIgnoringCase(rest, u"AAAA")) {
        out_.append(Name(settings_.LongDayNames, parts_.day_of_week));
        length = 4;
      } else if (StartsWithIgnoringCase(rest, u"AAA")) {
        out_.append(Name(settings_.ShortDayNames, parts_.day_of_week));
        length = 3;
      } else {
        out_ += c;
      }
      last_letter = u'A';
      i += length;
      continue;
    }

    // A run of the same character in the same case is one element.
    size_t run_end = i + 1;
    while (run_end < pattern.size() && pattern[run_end] == c) ++run_end;
    const int count = static_cast<int>(run_end - i);
    const char16_t previous_letter = last_letter;
    if (token >= u'A' && token <= u'Z') last_letter = token;

    switch (token) {
      case u'D':
        if (count <= 2) {
          AppendDecimal(out_, parts_.day, count);
        } else if (count == 3) {
          out_.append(Name(settings_.ShortDayNames, parts_.day_of_week));
        } else if (count == 4) {
          out_.append(Name(settings_.LongDayNames, parts_.day_of_week));
        } else if (!nested) {
          Expand(count == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat, true);
        }
        break;
      case u'M':
        if (count <= 2 && previous_letter == u'H') {
          AppendDecimal(out_, parts_.minute, count);
          last_letter = u'N';
        } else if (count <= 2) {
          AppendDecimal(out_, parts_.month, count);
        } else {
          out_.append(Name(count == 3 ? settings_.ShortMonthNames : settings_.LongMonthNames,
                           parts_.month - 1));
        }
        break;
      case u'Y':
        if (count <= 2) {
          AppendDecimal(out_, parts_.year % 100, 2);
        } else {
          AppendDecimal(out_, parts_.year, 4);
        }
        break;
      case u'H':
        AppendDecimal(out_, Hour(pattern.substr(run_end), use_12_hour_clock),
                      count > 2 ? 2 : count);
        break;
      case u'N':
        AppendDecimal(out_, parts_.minute, count > 2 ? 2 : count);
        break;
      case u'S':
        AppendDecimal(out_, parts_.second, count > 2 ? 2 : count);
        break;
      case u'Z':
        AppendDecimal(out_, parts_.millisecond, count > 3 ? 3 : count);
        break;
      case u'T':
        if (!nested) Expand(count == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat, true);
        break;
      case u'C':
        if (!nested) Expand(settings_.ShortDateFormat, true);
        if (HasTimeOfDay(parts_)) {
          out_ += u' ';
          if (!nested) Expand(settings_.LongTimeFormat, true);
        }
        break;
      case u'/':
        out_.append(static_cast<size_t>(count), settings_.DateSeparator);
        break;
      case u':':
        out_.append(static_cast<size_t>(count), settings_.TimeSeparator);
        break;
      default:
        out_.append(static_cast<size_t>(count), c);
        break;
    }
    i = run_end;
  }
}

}  // namespace

void AppendDateTimePattern(std::u16string& out, std::u16string_view pattern,
                           const DateTimeParts& parts, const FormatSettings& settings,
                           bool nested) {
  PatternExpander(out, parts, settings).Expand(pattern, nested);
}

std::u16string FormatDateTime(std::u16string_view pattern, DateTimeValue value,
                              const FormatSettings& settings) {
  std::u16string out;
  AppendDateTimePattern(out, pattern, DecodeDateTime(value), settings, false);
  return out;
}
