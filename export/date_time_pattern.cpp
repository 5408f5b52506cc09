/*
 * Compiles a date-time pattern into a flat list of elements, then writes dates from that list
 * without looking at the pattern again. Read does the parsing and calls itself for the formats
 * held in the settings. The Add methods store the elements, keep literal text in texts_ and add up
 * most_units_, an upper bound on the output's length. AppendTo makes room for that bound and
 * WriteTo fills it with no checks of its own, so the bound must cover whatever an element can
 * write.
 */
#include "export/date_time_pattern.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "export/append_in_room.h"
#include "export/decimal_text.h"
#include "text/letter_case.h"

namespace {

bool IsQuote(char16_t c) { return c == u'\'' || c == u'"'; }

// Whether `text` starts with `prefix` (ASCII capitals), letter case ignored.
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (ToUpperAscii(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool StartsMarker(std::u16string_view text) {
  return StartsWithIgnoringCase(text, u"AM/PM") || StartsWithIgnoringCase(text, u"A/P") ||
         StartsWithIgnoringCase(text, u"AMPM");
}

// Whether an hour element followed by `rest` is on the 12-hour clock: looks
// ahead for the first "a" outside quotes before the next hour element.
bool TwelveHourMarkerFollows(std::u16string_view rest) {
  // The first unquoted "a" decides alone: "h:nn a/p" gives true, but in "h aaa a/p" the day name
  // comes first and the answer is false. An unclosed quote hides everything after it.
  char16_t quote = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    const char16_t c = rest[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (ToUpperAscii(c) == u'A') {
      return StartsMarker(rest.substr(i));
    } else if (ToUpperAscii(c) == u'H') {
      return false;
    }
  }
  return false;
}

template <size_t N>
std::u16string_view Name(const std::array<std::u16string, N>& names, int32_t index) {
  // An index outside the array gives an empty name. Dates up to the end of year 0 have month 0,
  // which arrives here as -1.
  return index >= 0 && static_cast<size_t>(index) < N ? names[static_cast<size_t>(index)]
                                                      : std::u16string_view();
}

template <size_t N>
size_t LongestName(const std::array<std::u16string, N>& names) {
  size_t longest = 0;
  for (const std::u16string& name : names) longest = std::max(longest, name.size());
  return longest;
}

// Milliseconds do not count: 00:00:00.750 has none.
bool HasTimeOfDay(const DateTimeParts& parts) {
  return parts.hour != 0 || parts.minute != 0 || parts.second != 0;
}

char16_t* Copy(std::u16string_view text, char16_t* at) {
  return std::copy(text.begin(), text.end(), at);
}

}  // namespace

DateTimePattern::DateTimePattern(std::u16string_view pattern, const FormatSettings& settings,
                                 bool nested)
    : settings_(settings) {
  Read(pattern, nested);
}

// `nested` is true while a format from the settings is being read. The elements that stand for
// such formats then expand no further, so a short date format containing "ddddd" cannot recurse
// without end. The last letter and the clock choice are locals, so a nested format neither sees
// nor changes those of the pattern around it.
void DateTimePattern::Read(std::u16string_view pattern, bool nested) {
  char16_t last_letter = 0;  // the last letter element, capitalised; 'N' for minutes
  bool use_12_hour_clock = false;
  size_t i = 0;
  while (i < pattern.size()) {
    const char16_t c = pattern[i];
    if (IsQuote(c)) {
      // Only the same quote character closes the text, so the other kind can stand inside it.
      // Without a closing quote the text runs to the end of the pattern. The last letter is left
      // alone, so "hh'-'mm" still reads as hours and minutes.
      const size_t close = pattern.find(c, i + 1);
      const size_t end = close == std::u16string_view::npos ? pattern.size() : close;
      AddText(pattern.substr(i + 1, end - i - 1));
      i = end == pattern.size() ? end : end + 1;
      continue;
    }
    const char16_t token = ToUpperAscii(c);
    if (token == u'A') {
      const std::u16string_view rest = pattern.substr(i);
      size_t length = 1;
      if (StartsWithIgnoringCase(rest, u"AM/PM")) {
        // The marker's text is taken from the pattern with its letter case, so "Am/pM" writes "Am"
        // or "pM"; "AMPM" takes the texts from the settings instead.
        AddAmPm(rest.substr(0, 2), rest.substr(3, 2));
        length = 5;
        use_12_hour_clock = true;
      } else if (StartsWithIgnoringCase(rest, u"A/P")) {
        AddAmPm(rest.substr(0, 1), rest.substr(2, 1));
        length = 3;
        use_12_hour_clock = true;
      } else if (StartsWithIgnoringCase(rest, u"AMPM")) {
        AddAmPm(settings_.time_am_string, settings_.time_pm_string);
        length = 4;
        use_12_hour_clock = true;
      } else if (StartsWithIgnoringCase(rest, u"AAAA")) {
        AddName(Kind::kDayName, true);
        length = 4;
      } else if (StartsWithIgnoringCase(rest, u"AAA")) {
        AddName(Kind::kDayName, false);
        length = 3;
      } else {
        AddText(rest.substr(0, 1));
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
    // Separators and digits do not count as letters, so in "hh:mm" the H is still remembered when
    // the M run is reached. The value before this change is kept for that test.
    if (IsAsciiLetter(token)) last_letter = token;

    switch (token) {
      case u'D':
        if (count <= 2) {
          AddNumber(Kind::kDay, count);
        } else if (count <= 4) {
          AddName(Kind::kDayName, count == 4);
        } else if (!nested) {
          // Five letters select the short date format, six or more the long one.
          Read(count == 5 ? settings_.short_date_format : settings_.long_date_format, true);
        }
        break;
      case u'M':
        if (count <= 2 && previous_letter == u'H') {
          AddNumber(Kind::kMinute, count);
          // Recorded as minutes so that the next M run means the month again: "h:m m" is hour,
          // minute, month.
          last_letter = u'N';
        } else if (count <= 2) {
          AddNumber(Kind::kMonth, count);
        } else {
          AddName(Kind::kMonthName, count > 3);
        }
        break;
      case u'Y':
        AddNumber(count <= 2 ? Kind::kYearOfCentury : Kind::kYear, count <= 2 ? 2 : 4);
        break;
      case u'H': {
        // Once a marker is found, the rest of this pattern is on the 12-hour clock.
        if (!use_12_hour_clock)
          use_12_hour_clock = TwelveHourMarkerFollows(pattern.substr(run_end));
        AddNumber(Kind::kHour, std::min(count, 2));
        // AddNumber has just pushed the hour element, so it is the last one.
        elements_.back().twelve_hour = use_12_hour_clock;
        break;
      }
      case u'N':
        AddNumber(Kind::kMinute, std::min(count, 2));
        break;
      case u'S':
        AddNumber(Kind::kSecond, std::min(count, 2));
        break;
      case u'Z':
        AddNumber(Kind::kMillisecond, std::min(count, 3));
        break;
      case u'T':
        if (!nested) {
          Read(count == 1 ? settings_.short_time_format : settings_.long_time_format, true);
        }
        break;
      case u'C': {
        if (!nested) Read(settings_.short_date_format, true);
        // The space and the long time are left out at 00:00:00.
        const size_t condition = elements_.size();
        Add(Element{Kind::kUnlessTimeOfDay}, 0);
        AddText(u" ");
        if (!nested) Read(settings_.long_time_format, true);
        // Counts the elements after the condition. With the condition at 5 and 12 elements in all,
        // skip is 12 - 5 - 1 = 6, and WriteTo's own increment then lands on 12. This must come
        // after the space and the time format have been added.
        elements_[condition].skip = static_cast<uint32_t>(elements_.size() - condition - 1);
        break;
      }
      case u'/':
        AddRun(settings_.date_separator, static_cast<size_t>(count));
        break;
      case u':':
        AddRun(settings_.time_separator, static_cast<size_t>(count));
        break;
      default:
        // Any other character is written as it stands, with its own letter case and as often as it
        // occurs.
        AddRun(c, static_cast<size_t>(count));
        break;
    }
    i = run_end;
  }
}

void DateTimePattern::AddText(std::u16string_view text) {
  // A single unit is held in the element itself and needs no place in texts_.
  if (text.size() == 1) {
    Element element{Kind::kUnit};
    element.unit = text[0];
    Add(element, 1);
    return;
  }
  Element element{Kind::kText};
  // Texts are kept by offset, as texts_ may move while it grows. The copy also frees the pattern
  // from having to outlive its reading.
  element.offset = static_cast<uint32_t>(texts_.size());
  element.length = static_cast<uint32_t>(text.size());
  texts_.append(text);
  Add(element, text.size());
}

void DateTimePattern::AddRun(char16_t unit, size_t count) { AddText(std::u16string(count, unit)); }

void DateTimePattern::AddNumber(Kind kind, int digits) {
  Element element{kind};
  element.digits = static_cast<uint8_t>(digits);
  Add(element, MostDecimalUnits(digits));
}

void DateTimePattern::AddName(Kind kind, bool long_name) {
  Element element{kind};
  element.long_name = long_name;
  // Which name is written depends on the date, so the longest one is reserved. The names in
  // settings_ must not grow after this, because WriteTo looks them up there again.
  const size_t longest =
      kind == Kind::kDayName
          ? LongestName(long_name ? settings_.long_day_names : settings_.short_day_names)
          : LongestName(long_name ? settings_.long_month_names : settings_.short_month_names);
  Add(element, longest);
}

void DateTimePattern::AddAmPm(std::u16string_view am, std::u16string_view pm) {
  Element element{Kind::kAmPm};
  // Both texts lie one after the other from a single offset: for "AM" and "PM" the second starts
  // at offset + 2.
  element.offset = static_cast<uint32_t>(texts_.size());
  element.length = static_cast<uint32_t>(am.size());
  element.pm_length = static_cast<uint32_t>(pm.size());
  texts_.append(am).append(pm);
  Add(element, std::max(am.size(), pm.size()));
}

void DateTimePattern::Add(const Element& element, size_t most_units) {
  elements_.push_back(element);
  // Elements that a condition may skip are counted too, so the sum holds for dates with and
  // without a time of day.
  most_units_ += most_units;
}

void DateTimePattern::AppendTo(std::u16string& out, const DateTimeParts& parts) const {
  // AppendInRoom cuts off the units left unused, using the end that WriteTo returns.
  AppendInRoom(out, most_units_, [&](char16_t* at) { return WriteTo(at, parts); });
}

char16_t* DateTimePattern::WriteTo(char16_t* at, const DateTimeParts& parts) const {
  // Locals, which stay in registers across the calls, where the members would
  // be loaded again after each.
  const Element* const elements = elements_.data();
  const size_t count = elements_.size();
  const char16_t* const texts = texts_.data();
  const FormatSettings& s = settings_;
  for (size_t e = 0; e < count; ++e) {
    const Element& element = elements[e];
    switch (element.kind) {
      case Kind::kUnit:
        *at++ = element.unit;
        break;
      case Kind::kText:
        at = std::copy_n(texts + element.offset, element.length, at);
        break;
      case Kind::kDay:
        at = WriteDecimal(at, parts.day, element.digits);
        break;
      case Kind::kDayName:
        at = Copy(Name(element.long_name ? s.long_day_names : s.short_day_names, parts.day_of_week),
                  at);
        break;
      case Kind::kMonth:
        at = WriteDecimal(at, parts.month, element.digits);
        break;
      case Kind::kMonthName:
        at = Copy(
            Name(element.long_name ? s.long_month_names : s.short_month_names, parts.month - 1),
            at);
        break;
      case Kind::kMinute:
        at = WriteDecimal(at, parts.minute, element.digits);
        break;
      case Kind::kHour: {
        int32_t hour = parts.hour;
        // Hour 0 becomes 12 and 13 becomes 1, while 12 stays 12.
        if (element.twelve_hour) hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
        at = WriteDecimal(at, hour, element.digits);
        break;
      }
      case Kind::kSecond:
        at = WriteDecimal(at, parts.second, element.digits);
        break;
      case Kind::kMillisecond:
        at = WriteDecimal(at, parts.millisecond, element.digits);
        break;
      case Kind::kYearOfCentury:
        at = WriteDecimal(at, parts.year % 100, element.digits);
        break;
      case Kind::kYear:
        at = WriteDecimal(at, parts.year, element.digits);
        break;
      case Kind::kAmPm:
        // Noon counts as pm and midnight as am, whatever clock the hour elements use.
        at = parts.hour >= 12
                 ? std::copy_n(texts + element.offset + element.length, element.pm_length, at)
                 : std::copy_n(texts + element.offset, element.length, at);
        break;
      case Kind::kUnlessTimeOfDay:
        if (!HasTimeOfDay(parts)) e += element.skip;
        break;
    }
  }
  return at;
}

void AppendDateTimePattern(std::u16string& out, std::u16string_view pattern,
                           const DateTimeParts& parts, const FormatSettings& settings,
                           bool nested) {
  // Parses the pattern anew on each call; for many dates, one DateTimePattern kept by the caller
  // avoids that.
  DateTimePattern(pattern, settings, nested).AppendTo(out, parts);
}

std::u16string FormatDateTime(std::u16string_view pattern, DateTimeValue value,
                              const FormatSettings& settings) {
  std::u16string out;
  // A value of 1.5 decodes to noon on 31 December 1899, so "h am/pm" writes hour 12 with the pm
  // text.
  AppendDateTimePattern(out, pattern, DecodeDateTime(value), settings, false);
  return out;
}
