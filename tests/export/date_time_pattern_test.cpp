/*
 * Formats date-time values by pattern and compares the text with tables of expected output. Values
 * come from a day number and a time of day through At, and the settings hold recognisable texts,
 * so each piece of output can be traced to its source. Single elements come first, then rules that
 * depend on neighbouring elements, and last patterns that pull in other patterns from the
 * settings.
 */
#include "export/date_time_pattern.h"

#include <gtest/gtest.h>

#include "tests/export/date_time_at.h"
#include "text/utf.h"

namespace {

// Settings whose every text differs from the defaults, so the output shows
// where each piece came from.
FormatSettings OddSettings() {
  FormatSettings s;
  s.date_separator = u'-';
  s.time_separator = u'#';
  // The / and : inside these formats are elements too, so ddddd gives 2024-03-15 and t gives 20#05
  // in the evening.
  s.short_date_format = u"yyyy/mm/dd";
  s.long_date_format = u"dddd d mmmm";
  s.short_time_format = u"hh:nn";
  s.long_time_format = u"hh:nn:ss";
  s.time_am_string = u"rano";
  s.time_pm_string = u"wiecz";
  // The name tables count from zero: months from January, so 2 is March, and days from Sunday, so
  // 5 is Friday.
  s.short_month_names[2] = u"mar";
  s.long_month_names[2] = u"marzec";
  s.short_day_names[5] = u"pt";
  s.long_day_names[5] = u"piatek";
  return s;
}

// Friday 15 March 2024; 5 March 2024 was a Tuesday.
const DateTimeValue kMorning = At(45366, 8, 5, 9, 7);
// Minute, second and millisecond have one digit so that padding shows, and hour 20 differs from
// its 12-hour form 8.
const DateTimeValue kEvening = At(45366, 20, 5, 9, 7);
const DateTimeValue kFifth = At(45356, 8, 5, 9, 7);

// An overlong run mostly gives its element's longest form, as nnn gives 05, but aaaaa is aaaa
// followed by a plain a. Padding does not cut a number, so year 10000 keeps five digits. A c at
// 00:00:00.500 writes the date alone: milliseconds do not bring in the time.
TEST(DateTimePattern, EachElement) {
  const FormatSettings s = OddSettings();
  const struct {
    const char* pattern;
    DateTimeValue value;
    const char* text;
  } cases[] = {
      {"d", kFifth, "5"},
      {"dd", kFifth, "05"},
      {"d", kMorning, "15"},
      {"ddd", kMorning, "pt"},
      {"dddd", kMorning, "piatek"},
      {"ddddd", kMorning, "2024-03-15"},
      {"dddddd", kMorning, "piatek 15 marzec"},
      {"ddddddddd", kMorning, "piatek 15 marzec"},
      {"m", kMorning, "3"},
      {"mm", kMorning, "03"},
      {"mmm", kMorning, "mar"},
      {"mmmm", kMorning, "marzec"},
      {"mmmmmm", kMorning, "marzec"},
      {"y", kMorning, "24"},
      {"yy", At(36526, 0, 0, 0), "00"},
      {"yyy", kMorning, "2024"},
      {"yyyy", At(-693593, 0, 0, 0), "0001"},
      {"yyyyy", At(2958466, 0, 0, 0), "10000"},
      {"h", kMorning, "8"},
      {"hh", kMorning, "08"},
      {"hhhh", kMorning, "08"},
      {"n", kMorning, "5"},
      {"nn", kMorning, "05"},
      {"nnn", kMorning, "05"},
      {"s", kMorning, "9"},
      {"ss", kMorning, "09"},
      {"z", kMorning, "7"},
      {"zz", kMorning, "07"},
      {"zzz", kMorning, "007"},
      {"zzzz", kMorning, "007"},
      {"z", At(0, 0, 0, 0, 123), "123"},
      {"am/pm", kMorning, "am"},
      {"AM/PM", kEvening, "PM"},
      {"Am/pM", kEvening, "pM"},
      {"a/p", kMorning, "a"},
      {"A/P", kEvening, "P"},
      {"ampm", kMorning, "rano"},
      {"AmPm", kEvening, "wiecz"},
      {"aaa", kMorning, "pt"},
      {"AAAA", kMorning, "piatek"},
      {"aaaaa", kMorning, "piateka"},
      {"a", kMorning, "a"},
      {"t", kEvening, "20#05"},
      {"tt", kEvening, "20#05#09"},
      {"ttt", kEvening, "20#05#09"},
      {"c", kEvening, "2024-03-15 20#05#09"},
      {"c", At(45366, 0, 0, 0, 500), "2024-03-15"},
      {"/", kMorning, "-"},
      {"//", kMorning, "--"},
      {":", kMorning, "#"},
      {"'dd/mm' \"h:n\" d", kMorning, "dd/mm h:n 15"},
      {"'unterminated dd", kMorning, "unterminated dd"},
      {"x!Q 7.", kMorning, "x!Q 7."},
      // a run is one character in one case
      {"dD", kMorning, "1515"},
      {"Mm", kMorning, "33"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(FormatDateTime(FromUtf8(c.pattern), c.value, s)), c.text) << c.pattern;
  }
}

// An m or mm is the minute when the last letter element before it is an hour, and otherwise the
// month. Separators and quoted text in between do not count.
TEST(DateTimePattern, MinutesAfterAnHourElement) {
  const FormatSettings s = OddSettings();
  const struct {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"h:m", "8#5"},
      {"hh:mm:ss", "08#05#09"},
      {"h 'x' mm", "8 x 05"},
      {"hh:mm:ss mm", "08#05#09 03"},  // the last letter element before it is ss
      {"h mmm", "8 mar"},              // names are always months
      {"mm hh", "03 08"},
      {"H:M", "8#5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(FormatDateTime(FromUtf8(c.pattern), kMorning, s)), c.text) << c.pattern;
  }
}

// An hour uses the 12-hour clock if a marker came before it or the look-ahead finds one. Hour 20
// then gives 8, hour 0 gives 12 and hour 12 stays 12.
TEST(DateTimePattern, TwelveHourClock) {
  const FormatSettings s = OddSettings();
  const struct {
    const char* pattern;
    DateTimeValue value;
    const char* text;
  } cases[] = {
      {"h ampm", kEvening, "8 wiecz"},  // marker after the hour
      {"ampm h", kEvening, "wiecz 8"},  // marker before it
      {"hh:nn am/pm", At(0, 0, 30, 0), "12#30 am"},
      {"h a/p", At(0, 12, 0, 0), "12 p"},
      {"h am/pm", At(0, 13, 0, 0), "1 pm"},
      {"h am/pm", At(0, 11, 0, 0), "11 am"},
      {"h 'am/pm'", kEvening, "20 am/pm"},      // quoted text is not an element
      {"h \"a\" ampm", kEvening, "8 a wiecz"},  // the first a outside quotes counts
      {"h a ampm", kEvening, "20 a wiecz"},     // the first a begins no marker
      {"h aaa ampm", kEvening, "20 pt wiecz"},
      {"h x h ampm", kEvening, "20 x 8 wiecz"},  // the look-ahead stops at the next hour
      {"h 'h' ampm", kEvening, "8 h wiecz"},     // a quoted h is no hour element
      {"ampm h h", kEvening, "wiecz 8 8"},
      {"hh", kEvening, "20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(FormatDateTime(FromUtf8(c.pattern), c.value, s)), c.text) << c.pattern;
  }
}

TEST(DateTimePattern, ReferencedPatternsNestOneLevel) {
  FormatSettings s = OddSettings();
  // These four formats lead back to themselves, directly or through one another, so expansion
  // without a depth limit would not end. The brackets show where a nested reference came out
  // empty.
  s.short_date_format = u"d[ddddd][dddddd][t][tt]";
  s.long_date_format = u"mmmm[ddddd]";
  s.short_time_format = u"h[t]";
  s.long_time_format = u"n[c]";
  EXPECT_EQ(FormatDateTime(u"ddddd", kMorning, s), u"15[][][][]");
  EXPECT_EQ(FormatDateTime(u"dddddd", kMorning, s), u"marzec[]");
  EXPECT_EQ(FormatDateTime(u"t", kMorning, s), u"8[]");
  EXPECT_EQ(FormatDateTime(u"tt", kMorning, s), u"5[ ]");
  EXPECT_EQ(FormatDateTime(u"c", kMorning, s), u"15[][][][] 5[ ]");

  // The 12-hour clock and the minute rule hold within one pattern only.
  s.short_date_format = u"h";
  // If the rules crossed patterns, the outer marker would turn 20 into 8, and the nested h would
  // turn the outer m into minute 5.
  EXPECT_EQ(FormatDateTime(u"ampm ddddd", kEvening, s), u"wiecz 20");
  EXPECT_EQ(FormatDateTime(u"ddddd m", kEvening, s), u"20 3");

  // Without the top level, references expand to nothing at once.
  std::u16string out;
  // Three of the four spaces expected after 15 stand in the pattern; the fourth is the one c puts
  // between its date and time, written even when both are empty.
  AppendDateTimePattern(out, u"d ddddd tt c", DecodeDateTime(kMorning), s, true);
  EXPECT_EQ(out, u"15    ");
}

}  // namespace
