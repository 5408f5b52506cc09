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
  /// Writes the same text from `at`, which has room for MostUnits(); returns
  /// the end of what it wrote.
  char16_t* WriteTo(char16_t* at, const DateTimeParts& parts) const;
  /// The most units the pattern writes for any value.
  size_t MostUnits() const { return most_units_; }

 private:
  enum class Kind : uint8_t {
    kUnit,  // a text of one unit, most often a separator
    kText,
    kDay,
    kDayName,
    kMonth,
    kMonthName,
    kMinute,
    kHour,
    kSecond,
    kMillisecond,
    kYearOfCentury,  // two digits
    kYear,
    kAmPm,
    kUnlessTimeOfDay,
  };
  struct Element {
    Kind kind;
    uint8_t digits = 0;        // numbers: at least that many
    bool long_name = false;    // names: the long ones
    bool twelve_hour = false;  // kHour: 12, 1 ... 11 in place of 0 ... 23
    char16_t unit = 0;         // kUnit
    uint32_t offset = 0;       // kText, kAmPm: where its texts start in texts_
    uint32_t length = 0;       // kText: its length; kAmPm: that of the text before noon
    uint32_t pm_length = 0;    // kAmPm: the length of the text after noon, which follows
    uint32_t skip = 0;         // kUnlessTimeOfDay: the elements after it left out at 00:00:00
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
  std::u16string texts_;   // every text element's units, back to back
  size_t most_units_ = 0;  // what the elements can write together, at most
};

/// Appends the expansion of a date-time pattern for one value: DateTimePattern
/// read and written once.
void AppendDateTimePattern(std::u16string& out, std::u16string_view pattern,
                           const DateTimeParts& parts, const FormatSettings& settings, bool nested);

/// The expansion of a top-level pattern for a value.
std::u16string FormatDateTime(std::u16string_view pattern, DateTimeValue value,
                              const FormatSettings& settings);
