// Date-time pattern expansion with random patterns, values and settings.
// Input: lines of text, each byte one character: the value (a decimal or
// "inf"/"nan" number; 0 when unreadable), the pattern, then optionally
// short_date_format, long_date_format, long_time_format, short_time_format,
// time_am_string, time_pm_string, the date and time separators, and month and day
// names split by "|".
//
// Properties: no crash, no hang (libFuzzer's -timeout), calendar parts in
// range, and output bounded by the pattern's length L:
//   top level:   |out| <= L * max(w, w*|long_date_format|, w*|short_time_format|,
//                                 w*(|short_date_format| + |long_time_format|) + 1)
//   nested:      |out| <= L * w
// where w = max(9, the longest name, time_am_string, time_pm_string). Every element
// of k characters writes at most max(k, w) of its own (9: the most digits a
// year can have), and a reference to another pattern expands it once, without
// further references. With the default settings that is 163 per character.
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "export/date_time_pattern.h"
#include "export/value_formatting.h"
#include "fuzz/fuzz_input.h"

namespace {

std::vector<std::u16string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::u16string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char16_t>(data[i]);
    }
  }
  return lines;
}

double ReadValue(const std::u16string& line) {
  const std::string text(line.begin(), line.end());
  double value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) value = 0;
  return value;
}

FormatSettings ReadSettings(const std::vector<std::u16string>& lines) {
  FormatSettings s;
  std::u16string* texts[] = {&s.short_date_format, &s.long_date_format, &s.long_time_format,
                             &s.short_time_format, &s.time_am_string,   &s.time_pm_string};
  size_t i = 2;
  for (std::u16string* text : texts) {
    if (i < lines.size()) *text = lines[i++];
  }
  if (i < lines.size()) {
    const std::u16string& separators = lines[i++];
    if (separators.size() > 0) s.date_separator = separators[0];
    if (separators.size() > 1) s.time_separator = separators[1];
  }
  if (i < lines.size()) {
    std::vector<std::u16string*> names;
    for (auto* list : {&s.short_month_names, &s.long_month_names}) {
      for (auto& name : *list) names.push_back(&name);
    }
    for (auto* list : {&s.short_day_names, &s.long_day_names}) {
      for (auto& name : *list) names.push_back(&name);
    }
    size_t n = 0;
    size_t start = 0;
    const std::u16string& line = lines[i];
    while (n < names.size() && start <= line.size()) {
      const size_t bar = std::min(line.find(u'|', start), line.size());
      *names[n++] = line.substr(start, bar - start);
      start = bar + 1;
    }
  }
  return s;
}

size_t WidestPiece(const FormatSettings& s) {
  size_t w = std::max<size_t>({9, s.time_am_string.size(), s.time_pm_string.size()});
  for (const auto* list : {&s.short_month_names, &s.long_month_names}) {
    for (const auto& name : *list) w = std::max(w, name.size());
  }
  for (const auto* list : {&s.short_day_names, &s.long_day_names}) {
    for (const auto& name : *list) w = std::max(w, name.size());
  }
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::u16string> lines = Lines(data, size);
  const double value = ReadValue(lines[0]);
  const std::u16string pattern = lines.size() > 1 ? lines[1] : u"";
  const FormatSettings s = ReadSettings(lines);

  const DateTimeParts parts = DecodeDateTime(value);
  FUZZ_CHECK(parts.month >= 0 && parts.month <= 12 && parts.day >= 0 && parts.day <= 31);
  FUZZ_CHECK((parts.month == 0) == (parts.day == 0) && (parts.month == 0) == (parts.year == 0));
  FUZZ_CHECK(parts.year >= 0 && parts.year <= 999'999'999);
  FUZZ_CHECK(parts.hour >= 0 && parts.hour < 24 && parts.minute >= 0 && parts.minute < 60);
  FUZZ_CHECK(parts.second >= 0 && parts.second < 60);
  FUZZ_CHECK(parts.millisecond >= 0 && parts.millisecond < 1000);
  FUZZ_CHECK(parts.day_of_week >= 0 && parts.day_of_week < 7);

  const size_t w = WidestPiece(s);
  const size_t per_character =
      std::max({w, w * s.long_date_format.size(), w * s.short_time_format.size(),
                w * (s.short_date_format.size() + s.long_time_format.size()) + 1});

  const std::u16string top = FormatDateTime(pattern, value, s);
  FUZZ_CHECK(top.size() <= pattern.size() * per_character);

  std::u16string nested = u"kept";
  AppendDateTimePattern(nested, pattern, parts, s, true);
  FUZZ_CHECK(nested.compare(0, 4, u"kept") == 0);
  FUZZ_CHECK(nested.size() - 4 <= pattern.size() * w);

  const std::u16string local = DateTimeToLocaleStr(value, s);
  FUZZ_CHECK(local.size() <= w * (s.short_date_format.size() + s.long_time_format.size()) + 1);

  // Characters that are neither letters, quotes, "/" nor ":" are copied as they stand.
  const bool plain = std::none_of(pattern.begin(), pattern.end(), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'' || c == u'"' ||
           c == u'/' || c == u':';
  });
  if (plain) FUZZ_CHECK(top == pattern);
  return 0;
}
