#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/date_time_value.h"
#include "export/date_decoding.h"
#include "platform/format_settings.h"

/// A date-time pattern (d, m, y, h, n, s, z, am/pm, a/p, ampm, t, c, "/", ":"
/// and quoted text) read once into its elements, which then write any value:
/// what an element is depends on the pattern alone, only what it writes on the
/// value. A reference to another pattern (ddddd, dddddd, t, tt, c) reads that
/// one in its place, one level deep only: inside a pattern reached that way,
/// or in one read as `nested`, it stands for nothing. The names and the
/// referenced patterns come from `settings`, which must outlive it.
class DateTimePattern {
 public:
  DateTimePattern(std::u16string_view pattern, const FormatSettings& settings, bool nested = false);

  /// Appends the pattern's text for a value.
  void AppendTo(std::u16string& out, const DateTimeParts& parts) const;

 private:
  enum class Kind : uint8_t {
    kText,             // texts_[offset, offset + length)
    kDay,              // digits: at least that many
    kDayName,          // long: LongDayNames, else ShortDayNames
    kMonth,
    kMonthName,
    kMinute,
    kHour,             // twelve_hour: 12, 1 ... 11 in place of 0 ... 23
    kSecond,
    kMillisecond,
    kYearOfCentury,    // two digits
    kYear,             // at least four digits
    kAmPm,             // texts_[offset, + length) before noon, the next pm_length after it
    kUnlessTimeOfDay,  // at 00:00:00 the next `skip` elements write nothing
  };
  struct Element {
    Kind kind;
    uint8_t digits = 0;
    bool long_name = false;
    bool twelve_hour = false;
    uint32_t offset = 0;  // kText, kAmPm; kUnlessTimeOfDay: the elements to skip
    uint32_t length = 0;
    uint32_t pm_length = 0;
  };

  void Read(std::u16string_view pattern, bool nested);
  void AddText(std::u16string_view text);
  void AddRun(char16_t unit, size_t count);
  void AddNumber(Kind kind, int digits);
  void AddName(Kind kind, bool long_name);
  void AddAmPm(std::u16string_view am, std::u16string_view pm);
  void Add(const Element& element, size_t most_units);

  const FormatSettings& settings_;
  std::vector<Element> elements_;
  std::u16string texts_;    // every text element's units, back to back
  size_t most_units_ = 0;   // what the elements can write together, at most
};

/// Appends the expansion of a date-time pattern for one value: DateTimePattern
/// read and written once.
void AppendDateTimePattern(std::u16string& out, std::u16string_view pattern,
                           const DateTimeParts& parts, const FormatSettings& settings,
                           bool nested);

/// The expansion of a top-level pattern for a value.
std::u16string FormatDateTime(std::u16string_view pattern, DateTimeValue value,
                              const FormatSettings& settings);
