#include "db/field_value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

#include "db/civil_calendar.h"
#include "db/database_error.h"
#include "db/exact_rounding.h"
#include "db/number_text.h"
#include "db/private/client_api.h"
#include "db/private/unaligned_load.h"
#include "db/wide_number_text.h"
#include "text/code_page.h"
#include "text/utf.h"

namespace {

double DaySerial(const std::tm& parts) {
  return static_cast<double>(
      DaysFromCivil(parts.tm_year + 1900LL, parts.tm_mon + 1LL, parts.tm_mday));
}

double TimeFraction(const std::tm& parts) {
  return (parts.tm_hour * 3600.0 + parts.tm_min * 60.0 + parts.tm_sec) / 86400.0;
}

// Before 30 December 1899 the day counts down while the time still adds.
double CombineDateTime(double day, double time) { return day >= 0 ? day + time : day - time; }

int64_t DivideHalfEven(int64_t value, int64_t divisor) {
  int64_t quotient = value / divisor;
  const int64_t remainder = value % divisor;
  const int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
  if (twice > divisor || (twice == divisor && quotient % 2 != 0)) quotient += value < 0 ? -1 : 1;
  return quotient;
}

// 10^0 to 10^18 are the powers a signed 64-bit integer holds.
constexpr int kInt64Powers = 19;

int64_t PowerOfTen(int exponent) {
  return static_cast<int64_t>(kPowersOfTen[static_cast<size_t>(exponent)]);
}

// value / 10^exponent rounded half to even, for any exponent from 0 on: a
// Firebird 4 numeric of 38 digits has scales down to -38, past every power of
// ten a 64-bit integer holds.
int64_t DivideByPowerOfTenHalfEven(int64_t value, int exponent) {
  if (exponent < kInt64Powers) return DivideHalfEven(value, PowerOfTen(exponent));
  // Every 64-bit value lies below 10^19, so the quotient is 0, or 1 away from
  // it past half of 10^19 (which no 64-bit value reaches from 10^20 on).
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  constexpr uint64_t kHalfOf10To19 = 5'000'000'000'000'000'000ULL;
  if (exponent == kInt64Powers && magnitude > kHalfOf10To19) {
    return value < 0 ? -1 : 1;
  }
  return 0;
}

// The values that times 10^e stay inside int64_t, from lowest[e] to
// highest[e]: the quotients worked out once, where two divisions at run time
// cost more than the rest of a value's conversion.
struct ScalableRange {
  std::array<int64_t, kInt64Powers> lowest{};
  std::array<int64_t, kInt64Powers> highest{};
};
constexpr ScalableRange kScalable = [] {
  ScalableRange range;
  for (size_t i = 0; i < kInt64Powers; ++i) {
    range.lowest[i] = INT64_MIN / static_cast<int64_t>(kPowersOfTen[i]);
    range.highest[i] = INT64_MAX / static_cast<int64_t>(kPowersOfTen[i]);
  }
  return range;
}();

// A currency value is a 64-bit count of ten-thousandths.
constexpr int kCurrencyScale = -4;

int32_t Low32Bits(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

int64_t FieldValue::StoredInteger() const {
  const std::byte* at = fetched_.data;
  switch (access_.sql_type) {
    case SQL_SHORT:
      return Load<int16_t>(at);
    case SQL_LONG:
      return Load<int32_t>(at);
    default:
      return Load<int64_t>(at);
  }
}

double FieldValue::FloatValue() const {
  const std::byte* at = fetched_.data;
  switch (access_.sql_type) {
    case SQL_FLOAT:
      return Load<float>(at);
    case SQL_DOUBLE:
      return Load<double>(at);
    default:  // a scaled integer that dialect 1 shows as a float
      return static_cast<double>(StoredInteger()) / static_cast<double>(PowerOfTen(-access_.scale));
  }
}

DateTimeValue FieldValue::DateTimeOf() const {
  const std::byte* at = fetched_.data;
  std::tm parts{};
  switch (access_.sql_type) {
    case SQL_TYPE_DATE: {
      const auto date = Load<ISC_DATE>(at);
      api_.isc_decode_sql_date(&date, &parts);
      return DaySerial(parts);
    }
    case SQL_TYPE_TIME: {
      const auto time = Load<ISC_TIME>(at);
      api_.isc_decode_sql_time(&time, &parts);
      return TimeFraction(parts);
    }
    default: {
      const auto stamp = Load<ISC_QUAD>(at);
      api_.isc_decode_date(&stamp, &parts);
      return CombineDateTime(DaySerial(parts), TimeFraction(parts));
    }
  }
}

void FieldValue::RaiseAccessError(std::u16string_view type) const {
  throw ClientError(u"Cannot access field '" + info_.name + u"' as type " + std::u16string(type));
}

TextValue FieldValue::Text() const {
  if (info_.type != FieldType::ftWideString) RaiseAccessError(u"String");
  if (IsNull()) return {};
  std::string_view bytes(reinterpret_cast<const char*>(fetched_.data), fetched_.length);
  if (access_.text_code_page == nullptr) {
    // UTF-8: a CHAR arrives filled with blanks to its length in bytes, past
    // its size in characters, which the reading fills again.
    if (info_.fixed_length) bytes = bytes.substr(0, bytes.find_last_not_of(' ') + 1);
  } else if (!info_.fixed_length) {
    // One byte a character: a VARCHAR at most its size.
    bytes = bytes.substr(0, static_cast<size_t>(info_.size));
  }
  return TextValue{bytes, access_.text_code_page, false};
}

std::u16string FieldValue::AsString() const {
  std::u16string text;
  switch (info_.type) {
    case FieldType::ftWideString:
      AppendText(info_, Text(), text);
      return text;
    case FieldType::ftSmallint:
    case FieldType::ftInteger:
    case FieldType::ftLargeint:
      return IsNull() ? text : IntegerText(StoredInteger());
    case FieldType::ftBCD:
    case FieldType::ftFMTBcd:
      return IsNull() ? text : ScaledIntegerText(StoredInteger(), access_.scale);
    case FieldType::ftFloat:
      return IsNull() ? text : FloatText(FloatValue());
    case FieldType::ftBoolean:
      if (IsNull()) return text;
      return *fetched_.data != std::byte{0} ? u"True" : u"False";
    default:
      RaiseAccessError(u"String");
  }
}

int64_t FieldValue::TenThousandths() const {
  // Scale 0 to -4 becomes ten-thousandths exactly.
  const int64_t value = StoredInteger();
  const auto exponent = static_cast<size_t>(4 + access_.scale);
  if (value > kScalable.highest[exponent] || value < kScalable.lowest[exponent]) {
    RaisePastRange(ScaledIntegerText(value, access_.scale), WideNumberFault::kPastInt64,
                   kCurrencyScale);
  }
  return value * static_cast<int64_t>(kPowersOfTen[exponent]);
}

int64_t FieldValue::RoundedFloat(uint32_t multiplier, int scale) const {
  const double value = FloatValue();
  if (const std::optional<int64_t> rounded = RoundedProduct(value, multiplier)) return *rounded;
  const WideNumberFault fault = std::isnan(value)   ? WideNumberFault::kNotANumber
                                : std::isinf(value) ? WideNumberFault::kInfinite
                                                    : WideNumberFault::kPastInt64;
  RaisePastRange(FloatText(value), fault, scale);
}

void FieldValue::RaisePastRange(std::u16string_view value, WideNumberFault fault, int scale) const {
  throw ConversionError(UnwritableValueText(query_name_, info_.name, value, fault, scale));
}

int32_t FieldValue::AsInteger() const {
  switch (info_.type) {
    case FieldType::ftWideString:
      return TextToInteger(AsString());
    case FieldType::ftSmallint:
    case FieldType::ftInteger:
    case FieldType::ftLargeint:
      return IsNull() ? 0 : Low32Bits(StoredInteger());
    case FieldType::ftBCD:
      return IsNull() ? 0 : Low32Bits(DivideHalfEven(TenThousandths(), 10000));
    case FieldType::ftFMTBcd:
      return IsNull() ? 0 : Low32Bits(DivideByPowerOfTenHalfEven(StoredInteger(), -access_.scale));
    case FieldType::ftFloat:
      return IsNull() ? 0 : Low32Bits(RoundedFloat(1, 0));
    default:
      RaiseAccessError(u"Integer");
  }
}

CurrencyValue FieldValue::AsCurrency() const {
  switch (info_.type) {
    case FieldType::ftSmallint:
    case FieldType::ftInteger:
    case FieldType::ftLargeint:
    case FieldType::ftBCD:
      return IsNull() ? 0 : TenThousandths();
    case FieldType::ftFMTBcd:
      return IsNull() ? 0 : DivideByPowerOfTenHalfEven(StoredInteger(), -access_.scale - 4);
    case FieldType::ftFloat:
      return IsNull() ? 0 : RoundedFloat(10000, kCurrencyScale);
    default:
      RaiseAccessError(u"Currency");
  }
}

DateTimeValue FieldValue::AsDateTime() const {
  switch (info_.type) {
    case FieldType::ftDate:
    case FieldType::ftTime:
    case FieldType::ftDateTime:
      return IsNull() ? 0.0 : DateTimeOf();
    default:
      RaiseAccessError(u"DateTime");
  }
}
