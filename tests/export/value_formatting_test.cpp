#include "export/value_formatting.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/currency_quotient.h"
#include "tests/export/date_time_at.h"
#include "text/utf.h"

namespace {

constexpr DateTimeValue k15March2024 = 45366;

TEST(FloatToDotStr, GeneralNumberForm) {
  const FormatSettings settings;
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {inf, "INF"},
      {-inf, "-INF"},
      {std::nan(""), "NAN"},
      {-std::nan(""), "NAN"},
      // fixed form, exponent 1 to 15
      {3, "3"},
      {12.5, "12.5"},
      {100, "100"},
      {-7.25, "-7.25"},
      {123456789012345, "123456789012345"},
      {999999999999999, "999999999999999"},
      // fixed form, exponent -3 to 0
      {0.5, "0.5"},
      {0.1, "0.1"},
      {0.001, "0.001"},
      {0.0001, "0.0001"},
      {-0.0001, "-0.0001"},
      // scientific form beyond them
      {0.00009999, "9.999E-5"},
      {0.00001, "1E-5"},
      {0.000015, "1.5E-5"},
      {1e15, "1E15"},
      {1e16, "1E16"},
      {1e20, "1E20"},
      {1234567890123456, "1.23456789012346E15"},
      {-1.5e-300, "-1.5E-300"},
      {1.7976931348623157e308, "1.79769313486232E308"},
      {5e-324, "4.94065645841247E-324"},
      // the cut to 15 digits carries through every 9 into a new first digit
      {9999999999999998.0, "1E16"},
      {0.99999999999999999, "1"},
      {99.9999999999999999, "100"},
      // currency amounts
      {922337203685477.5807, "922337203685478"},
      {123456789012.3456, "123456789012.346"},
      {-922337203685477.5807, "-922337203685478"},
      {12.5000, "12.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(FloatToDotStr(c.value, settings)), c.text) << c.text;
  }
}

TEST(FloatToDotStr, RoundsTwiceWhereOneRoundingWouldNot) {
  const FormatSettings settings;
  // 859030.5580455655 is stored as 859030.55804556549999...: 18 digits give
  // ...5655000, and the cut then rounds up. A single rounding to 15 digits
  // ("%.15g") gives 859030.558045565.
  char once[32];
  std::snprintf(once, sizeof once, "%.15g", 859030.5580455655);
  EXPECT_STREQ(once, "859030.558045565");
  EXPECT_EQ(FloatToDotStr(859030.5580455655, settings), u"859030.558045566");
  // The two roundings can be off by more than half a unit of the 15th digit,
  // by up to half a unit of the 18th more: 179192.5988949475 is stored as
  // 179192.598894947499502..., 18 digits give ...947500, and the text is
  // about 0.5005 units of its last digit above the stored value.
  std::snprintf(once, sizeof once, "%.21g", 179192.5988949475);
  EXPECT_STREQ(once, "179192.598894947499502");
  EXPECT_EQ(FloatToDotStr(179192.5988949475, settings), u"179192.598894948");
  // An exact tie in the 16th digit goes up, where printf rounds to even.
  std::snprintf(once, sizeof once, "%.15g", 976470276494656.5);
  EXPECT_STREQ(once, "976470276494656");
  EXPECT_EQ(FloatToDotStr(976470276494656.5, settings), u"976470276494657");
}

TEST(FloatToDotStr, CommaBecomesPointOtherSeparatorsStay) {
  FormatSettings settings;
  settings.decimal_separator = u',';
  EXPECT_EQ(FloatToDotStr(12.5, settings), u"12.5");
  EXPECT_EQ(FloatToDotStr(1.5e-5, settings), u"1.5E-5");
  settings.decimal_separator = u'\u066B';  // Arabic decimal separator
  EXPECT_EQ(FloatToDotStr(-0.25, settings), u"-0\u066B25");
}

// The double nearest count / 10000, read from the quotient's exact decimal
// text (from_chars rounds correctly).
double ExactQuotient(int64_t count) {
  const uint64_t magnitude =
      count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
  char fraction[5];
  std::snprintf(fraction, sizeof fraction, "%04u", static_cast<unsigned>(magnitude % 10000));
  const std::string text = std::to_string(magnitude / 10000) + "." + fraction;
  double quotient = 0;
  std::from_chars(text.data(), text.data() + text.size(), quotient);
  return count < 0 ? -quotient : quotient;
}

// Counts past 2^53 are not exact as doubles: the quotient is the double
// nearest the exact one, not the quotient of a rounded count. The texts are
// the general form of count / 10000 worked out in exact arithmetic.
TEST(AppendCurrencyToDotStr, TakesTheDoubleNearestTheExactQuotient) {
  const struct {
    int64_t count;
    const char* text;
  } cases[] = {
      {999'999'999'999'999, "99999999999.9999"},
      {1'000'000'000'000'000, "100000000000"},
      {1'000'000'000'000'001, "100000000000"},
      {9'007'199'254'740'991, "900719925474.099"},  // 2^53 - 1
      {9'007'199'254'740'992, "900719925474.099"},  // 2^53
      {9'007'199'254'740'995, "900719925474.099"},  // the rounded count gives .1
      {9'007'199'254'740'997, "900719925474.1"},
      {-9'007'199'254'740'995, "-900719925474.099"},
      {9'999'999'999'999'999, "1000000000000"},
      {10'000'000'000'000'000, "1000000000000"},
      {10'000'000'000'000'005, "1000000000000"},
      {12'345'678'901'234'565, "1234567890123.46"},
      {92'233'720'368'547'750, "9223372036854.78"},  // NUMERIC(18,3) 9223372036854.775
      {-92'233'720'368'547'750, "-9223372036854.78"},
      {100'000'000'000'000'499, "10000000000000.1"},
      {1'000'000'000'000'004'922, "100000000000001"},
      {4'611'686'018'427'394'561, "461168601842739"},  // about 2^62
      {9'223'372'036'853'784'064, "922337203685378"},
      {std::numeric_limits<int64_t>::max(), "922337203685478"},
      {std::numeric_limits<int64_t>::min() + 1, "-922337203685478"},
      {std::numeric_limits<int64_t>::min(), "-922337203685478"},
  };
  const FormatSettings settings;
  for (const auto& c : cases) {
    std::u16string text;
    AppendCurrencyToDotStr(text, c.count, settings);
    EXPECT_EQ(text, FromUtf8(c.text)) << c.count;
  }
}

// The currency form must be the general form of the quotient to the letter:
// checked against it at the edges and over counts of every length.
TEST(AppendCurrencyToDotStr, IsFloatToDotStrOfTheCountOverTenThousand) {
  std::vector<int64_t> counts = {0,
                                 1,
                                 -1,
                                 5,
                                 312,
                                 9999,
                                 10000,
                                 -10000,
                                 25000,
                                 123456789,
                                 999'999'999'999'999,
                                 -999'999'999'999'999,
                                 1'000'000'000'000'000,
                                 -1'000'000'000'000'000,
                                 9'007'199'254'740'993,
                                 std::numeric_limits<int64_t>::max(),
                                 std::numeric_limits<int64_t>::min()};
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 200'000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // Every length from 1 to 19 digits, and counts that end in zeros.
    const int digits = 1 + i % 19;
    int64_t count =
        static_cast<int64_t>((state >> 1) % static_cast<uint64_t>(std::pow(10.0, digits)));
    if (i % 3 == 0) count -= count % 100;
    counts.push_back(i % 2 == 0 ? count : -count);
  }
  for (const char16_t separator : {u'.', u',', u'\u066B'}) {
    FormatSettings settings;
    settings.decimal_separator = separator;
    for (const int64_t count : counts) {
      std::u16string text = u"x;";
      AppendCurrencyToDotStr(text, count, settings);
      ASSERT_EQ(text, u"x;" + FloatToDotStr(ExactQuotient(count), settings)) << count;
      ASSERT_EQ(CurrencyQuotient(count), ExactQuotient(count)) << count;
    }
  }
}

TEST(DateToDottedStr, Forms) {
  EXPECT_EQ(DateToDottedStr(u".", 0.0), u"    .  .  ");
  EXPECT_EQ(DateToDottedStr(u".", -0.0), u"    .  .  ");
  EXPECT_EQ(DateToDottedStr(u".", std::nan("")), u"    .  .  ");
  EXPECT_EQ(DateToDottedStr(u"-", 0.0), u"    -  -  ");
  EXPECT_EQ(DateToDottedStr(u".", 36526), u"2000.01.01");
  EXPECT_EQ(DateToDottedStr(u".", -1), u"1899.12.29");
  EXPECT_EQ(DateToDottedStr(u".", 0.5), u"1899.12.30");
  EXPECT_EQ(DateToDottedStr(u".", At(k15March2024, 23, 59, 59)), u"2024.03.15");
  EXPECT_EQ(DateToDottedStr(u"/", k15March2024), u"2024/03/15");
  EXPECT_EQ(DateToDottedStr(u"", k15March2024), u"20240315");
  EXPECT_EQ(DateToDottedStr(u"::", 2958466), u"10000::01::01");
  // Less than half a millisecond before midnight is the next day.
  EXPECT_EQ(DateToDottedStr(u".", k15March2024 + (kMsPerDay - 0.4) / kMsPerDay), u"2024.03.16");
  EXPECT_EQ(DateToDottedStr(u".", -693594), u"0.00.00");
  EXPECT_EQ(DateToDottedStr(u".", -693593), u"1.01.01");
}

TEST(DateTimeToLocaleStr, DateAndTimeUnlessMidnight) {
  FormatSettings settings;
  settings.short_date_format = u"dd.MM.yyyy";
  settings.long_time_format = u"hh:mm:ss";
  EXPECT_EQ(DateTimeToLocaleStr(At(k15March2024, 8, 5, 9), settings), u"15.03.2024 08:05:09");
  EXPECT_EQ(DateTimeToLocaleStr(k15March2024, settings), u"15.03.2024");
  EXPECT_EQ(DateTimeToLocaleStr(At(k15March2024, 0, 0, 0, 999), settings), u"15.03.2024");
  EXPECT_EQ(DateTimeToLocaleStr(At(k15March2024, 0, 0, 1), settings), u"15.03.2024 00:00:01");
  EXPECT_EQ(DateTimeToLocaleStr(k15March2024 + (kMsPerDay - 0.4) / kMsPerDay, settings),
            u"16.03.2024");
  EXPECT_EQ(DateTimeToLocaleStr(0, settings), u"30.12.1899");
  EXPECT_EQ(DateTimeToLocaleStr(-1.25, settings), u"29.12.1899 06:00:00");

  settings.time_separator = u'.';
  settings.long_time_format = u"h:mm:ss";
  EXPECT_EQ(DateTimeToLocaleStr(At(k15March2024, 8, 5, 9), settings), u"15.03.2024 8.05.09");
}

TEST(DateTimeToLocaleStr, DefaultSettings) {
  const FormatSettings settings;
  EXPECT_EQ(DateTimeToLocaleStr(0, settings), u"12/30/99");
  EXPECT_EQ(DateTimeToLocaleStr(At(k15March2024, 20, 5, 9), settings), u"3/15/24 8:05:09 pm");
  EXPECT_EQ(DateTimeToLocaleStr(At(k15March2024, 0, 30, 0), settings), u"3/15/24 12:30:00 am");
}

// The patterns are read once and the form written for value after value: what
// one value leaves out (the time at midnight) or picks (am or pm) never
// carries over to the next.
TEST(LocaleDateTimeForm, OneFormForValueAfterValue) {
  FormatSettings settings;
  settings.short_date_format = u"dd.MM.yyyy";
  settings.long_time_format = u"h:nn:ss ampm 'h'";
  settings.time_am_string = u"rano";
  settings.time_pm_string = u"wiecz";
  const LocaleDateTimeForm form(settings);
  const struct {
    DateTimeValue value;
    const char* text;
  } cases[] = {
      {At(k15March2024, 20, 5, 9), "15.03.2024 8:05:09 wiecz h"},
      {k15March2024, "15.03.2024"},
      {At(k15March2024, 0, 0, 1), "15.03.2024 12:00:01 rano h"},
      {At(k15March2024, 0, 0, 0, 999), "15.03.2024"},
      {At(k15March2024, 12, 0, 0), "15.03.2024 12:00:00 wiecz h"},
      {0, "30.12.1899"},
  };
  for (const auto& c : cases) {
    std::u16string out = u"x;";
    form.Append(out, c.value);
    EXPECT_EQ(out, u"x;" + FromUtf8(c.text)) << c.text;
  }
}

TEST(DateTimeToLocaleStr, ReferencesInsideTheLocalePatternsExpandToNothing) {
  FormatSettings settings;
  settings.short_date_format = u"d|ddddd|dddddd|t|tt|c|";
  settings.long_time_format = u"h|t|c";
  // c still writes its space, as the time of day is not midnight.
  EXPECT_EQ(DateTimeToLocaleStr(At(k15March2024, 8, 5, 9), settings), u"15||||| | 8|| ");
}

}  // namespace
