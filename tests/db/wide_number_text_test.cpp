// Firebird 4's INT128 and DECFLOAT values, as the server writes them out as
// text, in their Firebird 3 forms: the edges of a 64-bit integer at each
// scale and of a double.
#include "db/wide_number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Holds the two readers of server number texts to their limits. ReadScaledInteger gives a 64-bit
// count of units of ten to the scale, so "-0.05" at -2 is -5, and ReadDecFloatAsDouble gives the
// nearest double. Both report failure in a fault field beside the value. Each reader has one table
// of good readings, where the fault must be kNone, and one of faults, where the value is not
// looked at.
TEST(ReadScaledInteger, ValuesInsideSixtyFourBits) {
  const struct {
    std::string text;
    int scale;
    int64_t value;
  } cases[] = {
      {"0", 0, 0},
      {"42", 0, 42},
      {"-42", 0, -42},
      {"12.50", -2, 1250},
      {"-0.05", -2, -5},
      {"1234.5678", -4, 12345678},
      // The server writes every digit of the scale; fewer are filled, zeros past it dropped.
      {"12.5", -2, 1250},
      {"12", -2, 1200},
      {"12.500", -2, 1250},
      {"9223372036854775807", 0, INT64_MAX},
      {"-9223372036854775808", 0, INT64_MIN},
      {"92233720368547758.07", -2, INT64_MAX},
      {"-92233720368547758.08", -2, INT64_MIN},
      {"0.00000000000000000005", -20, 5},
      {"-0.00000000000000000009223372036854775808", -38, INT64_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ScaledIntegerReading reading = ReadScaledInteger(c.text, c.scale);
    EXPECT_EQ(reading.fault, WideNumberFault::kNone);
    EXPECT_EQ(reading.value, c.value);
  }
}

// The limit applies to the scaled count, not to the number as written: "1" at scale -38 is 10^38
// units and no longer fits. The range is lopsided, so 92233720368547758.08 is one unit too many
// while its negative is INT64_MIN. "12.345" at -2 is unreadable because its extra digit is not
// zero, unlike the one in "12.500".
TEST(ReadScaledInteger, PastSixtyFourBitsOrUnreadable) {
  const struct {
    std::string text;
    int scale;
    WideNumberFault fault;
  } cases[] = {
      {"9223372036854775808", 0, WideNumberFault::kPastInt64},
      {"-9223372036854775809", 0, WideNumberFault::kPastInt64},
      {"170141183460469231731687303715884105727", 0, WideNumberFault::kPastInt64},
      {"-170141183460469231731687303715884105728", 0, WideNumberFault::kPastInt64},
      {"92233720368547758.08", -2, WideNumberFault::kPastInt64},
      // 0.5 is 5 * 10^19 units of 10^-20.
      {"0.50000000000000000000", -20, WideNumberFault::kPastInt64},
      {"1", -38, WideNumberFault::kPastInt64},
      {"", 0, WideNumberFault::kUnreadable},
      {"-", 0, WideNumberFault::kUnreadable},
      {"1E5", 0, WideNumberFault::kUnreadable},
      {"1.2.3", -2, WideNumberFault::kUnreadable},
      {"12.345", -2, WideNumberFault::kUnreadable},
      {" 1", 0, WideNumberFault::kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadScaledInteger(c.text, c.scale).fault, c.fault);
  }
}

// Values too small for a double, such as 1E-400, are no fault: they become zero and keep their
// sign.
TEST(ReadDecFloatAsDouble, NearestDoubleAndZeroBelowTheSmallest) {
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"2.5", 2.5},
      {"0.03125", 0.03125},
      {"-0", -0.0},
      {"0E-6176", 0.0},
      {"0.1", 0.1},
      {"1.000000000000000000000000000000001", 1.0},
      {"1.7976931348623157E+308", DBL_MAX},
      {"-1.7976931348623157E+308", -DBL_MAX},
      {"4.9406564584124654E-324", 4.9406564584124654E-324},
      {"1E-400", 0.0},
      {"-1.5E-6143", -0.0},
      {"123456789012345678901234567890.1234", 123456789012345678901234567890.1234},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DoubleReading reading = ReadDecFloatAsDouble(c.text);
    EXPECT_EQ(reading.fault, WideNumberFault::kNone);
    EXPECT_EQ(reading.value, c.value);
    // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(reading.value), std::signbit(c.value));
  }
}

// An infinity the server wrote and a finite number too large for a double are separate faults.
// 1.7976931348623159E+308 lies just far enough above DBL_MAX that rounding to nearest no longer
// brings it back. "1.5x" shows that a readable start is not enough: the whole text has to be a
// number.
TEST(ReadDecFloatAsDouble, NoDoubleForm) {
  const struct {
    std::string text;
    WideNumberFault fault;
  } cases[] = {
      {"NaN", WideNumberFault::kNotANumber},
      {"-NaN", WideNumberFault::kNotANumber},
      {"sNaN", WideNumberFault::kNotANumber},
      {"Infinity", WideNumberFault::kInfinite},
      {"-Infinity", WideNumberFault::kInfinite},
      {"1.7976931348623159E+308", WideNumberFault::kPastDouble},
      {"1E+400", WideNumberFault::kPastDouble},
      {"-9.999999999999999999999999999999999E+6144", WideNumberFault::kPastDouble},
      {"", WideNumberFault::kUnreadable},
      {"abc", WideNumberFault::kUnreadable},
      {"1.5x", WideNumberFault::kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadDecFloatAsDouble(c.text).fault, c.fault);
  }
}

}  // namespace
