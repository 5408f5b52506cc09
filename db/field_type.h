#pragma once

/// A field's data type, named as the data layer names it.
enum class FieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBlob,
  ftMemo,
  ftWideString,
  ftLargeint,
  ftTimeStamp,
  ftFMTBcd,
};
