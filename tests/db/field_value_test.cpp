// The row source's values against the test server: every column type in
// each of its forms, NULLs, rounding, dates about day zero, and texts in the
// connection's code page.
#include "db/field_value.h"

#include <gtest/gtest.h>

#include "db/database_error.h"
#include "db/label_cursor.h"
#include "tests/db/db_fixture.h"
#include "text/utf.h"

namespace {

// Reads the first row of ALL_TYPES. AsCurrency gives a count of ten-thousandths, so 2.5 is
// expected as 25000 and 0.25 as 2500.
TEST_F(QueryTest, ValuesOfEveryType) {
  Open(u"ALL_TYPES");
  // Fatal on purpose: the values below belong to the row with ID 1, and on another row they would
  // all fail without telling why.
  ASSERT_EQ(q().AsInteger(F(u"ID")), 1);
  EXPECT_EQ(q().AsString(F(u"V_VARCHAR")), u"abc");
  // A CHAR comes back filled with blanks to its declared length, here 'xy' and three blanks for
  // CHAR(5).
  EXPECT_EQ(q().AsString(F(u"V_CHAR")), u"xy   ");
  EXPECT_EQ(q().AsCurrency(F(u"V_DOUBLE")), 25000);
  EXPECT_EQ(q().AsCurrency(F(u"V_FLOAT")), 2500);
  EXPECT_EQ(q().AsInteger(F(u"V_SMALLINT")), -7);
  EXPECT_EQ(q().AsInteger(F(u"V_INTEGER")), 123456);
  // The low 32 bits of 9000000000.
  EXPECT_EQ(q().AsInteger(F(u"V_BIGINT")), 410065408);
  // The stored scale is brought to four decimals: 12.34 is held as 1234 hundredths and becomes
  // 123400, while NUMERIC(4,4) already counts ten-thousandths and stays 1234.
  EXPECT_EQ(q().AsCurrency(F(u"V_NUM4_2")), 123400);
  EXPECT_EQ(q().AsCurrency(F(u"V_NUM4_4")), 1234);
  EXPECT_EQ(q().AsCurrency(F(u"V_NUM9_2")), 12345678900);
  // The integer form rounds rather than cuts: 1234567.89 gives 1234568, and 123.456789 on the next
  // line gives 123.
  EXPECT_EQ(q().AsInteger(F(u"V_NUM9_2")), 1234568);
  EXPECT_EQ(q().AsInteger(F(u"V_NUM9_6")), 123);
  EXPECT_EQ(q().AsCurrency(F(u"V_NUM18_4")), 123456789012345678);
  // Rounded to 123456789012 first, then cut to its low 32 bits. Those are 3197704724, which as a
  // signed number is -1097262572.
  EXPECT_EQ(q().AsInteger(F(u"V_NUM18_6")), static_cast<int32_t>(123456789012 & 0xFFFFFFFF));
  EXPECT_EQ(q().AsString(F(u"V_NUM18_6")), u"123456789012.345678");
  // Whole seconds: the .789 and the .5 are dropped.
  EXPECT_EQ(q().AsDateTime(F(u"V_TIMESTAMP")), 45351 + (13 * 3600 + 45 * 60 + 56) / 86400.0);
  // A TIME is a fraction of a day with no day part: 07:08:09 is 25689 seconds of 86400.
  EXPECT_EQ(q().AsDateTime(F(u"V_TIME")), (7 * 3600 + 8 * 60 + 9) / 86400.0);
  // Days are counted from 30 December 1899, and 29 February 2024 is day 45351.
  EXPECT_EQ(q().AsDateTime(F(u"V_DATE")), 45351.0);
  EXPECT_EQ(q().AsString(F(u"V_BOOLEAN")), u"True");
  EXPECT_EQ(q().AsString(F(u"V_FSS")), u"ab");
  // CHAR(4) in UNICODE_FSS: four characters, of the 12 bytes the server sends.
  EXPECT_EQ(q().AsString(F(u"V_FSS_CHAR")), u"cd  ");
  EXPECT_EQ(q().AsString(F(u"V_UTF8")), u"ef");

  // Two kinds of refusal follow. A date, a memo or an integer is refused for its type, with the
  // field named; a text is refused for its content, with the text quoted.
  EXPECT_EQ(MessageOf([&] { q().AsInteger(F(u"V_DATE")); }),
            u"Cannot access field 'V_DATE' as type Integer");
  EXPECT_EQ(MessageOf([&] { q().AsInteger(F(u"V_MEMO")); }),
            u"Cannot access field 'V_MEMO' as type Integer");
  EXPECT_EQ(MessageOf([&] { q().AsDateTime(F(u"V_INTEGER")); }),
            u"Cannot access field 'V_INTEGER' as type DateTime");
  EXPECT_EQ(MessageOf([&] { q().AsInteger(F(u"V_VARCHAR")); }),
            u"''abc'' is not a valid integer value");
}

// Row 2 was inserted with an ID only. NULL reads as the empty text, as 0 or as day zero, so a NULL
// CHAR is not filled with blanks as an empty one is.
TEST_F(QueryTest, NullValues) {
  Open(u"ALL_TYPES");
  q().Next();
  ASSERT_EQ(q().AsInteger(F(u"ID")), 2);
  for (const char16_t* name : {u"V_VARCHAR", u"V_CHAR", u"V_FSS", u"V_FSS_CHAR"}) {
    EXPECT_EQ(q().AsString(F(name)), u"") << ::testing::PrintToString(std::u16string(name));
  }
  for (const char16_t* name : {u"V_SMALLINT", u"V_INTEGER", u"V_BIGINT", u"V_NUM9_2", u"V_NUM9_6",
                               u"V_DOUBLE", u"V_FLOAT"}) {
    EXPECT_EQ(q().AsInteger(F(name)), 0) << ::testing::PrintToString(std::u16string(name));
  }
  for (const char16_t* name : {u"V_NUM4_2", u"V_NUM18_4", u"V_DOUBLE", u"V_FLOAT"}) {
    EXPECT_EQ(q().AsCurrency(F(name)), 0) << ::testing::PrintToString(std::u16string(name));
  }
  for (const char16_t* name : {u"V_DATE", u"V_TIME", u"V_TIMESTAMP"}) {
    EXPECT_EQ(q().AsDateTime(F(name)), 0.0) << ::testing::PrintToString(std::u16string(name));
  }
  // A NULL text converts as the empty text; a date has no integer form even when NULL.
  EXPECT_EQ(MessageOf([&] { q().AsInteger(F(u"V_VARCHAR")); }),
            u"'''' is not a valid integer value");
  EXPECT_EQ(MessageOf([&] { q().AsInteger(F(u"V_DATE")); }),
            u"Cannot access field 'V_DATE' as type Integer");
}

TEST_F(QueryTest, RoundingTiesToEven) {
  Open(u"ROUNDING");
  const struct {
    int32_t d_integer;
    int64_t d_currency;
    int32_t b_integer;
    int64_t b_currency;
    int32_t f_integer;
    int64_t f_currency;
    // A leading blank is accepted and a trailing one is not; "$7f" and "-0x10" are read as
    // hexadecimal.
    std::u16string t_integer;  // the value, or the error text
  } rows[] = {
      {2, 25000, 2, 25000, 2, 25000, u"12"},
      {4, 35000, 4, 35000, 4, 35000, u"127"},
      {-2, -25000, -2, -25000, -2, -25000, u"''12 '' is not a valid integer value"},
      {0, 312, 3, 25100, 0, 2, u"'''' is not a valid integer value"},
      {0, 938, -4, -35000, 0, 0, u"-16"},
  };
  for (const auto& row : rows) {
    ASSERT_FALSE(q().AtEnd());
    SCOPED_TRACE("ID " + std::to_string(q().AsInteger(F(u"ID"))));
    EXPECT_EQ(q().AsInteger(F(u"D")), row.d_integer);
    EXPECT_EQ(q().AsCurrency(F(u"D")), row.d_currency);
    EXPECT_EQ(q().AsInteger(F(u"B")), row.b_integer);
    EXPECT_EQ(q().AsCurrency(F(u"B")), row.b_currency);
    EXPECT_EQ(q().AsInteger(F(u"F")), row.f_integer);
    EXPECT_EQ(q().AsCurrency(F(u"F")), row.f_currency);
    std::u16string t;
    // Value and error message both end up in t, so one comparison covers the rows that convert and
    // those that fail.
    try {
      t = FromUtf8(std::to_string(q().AsInteger(F(u"T"))));
    } catch (const ConversionError& error) {
      t = error.Message();
    }
    EXPECT_EQ(t, row.t_integer);
    q().Next();
  }
  EXPECT_TRUE(q().AtEnd());
}

// A scaled integer becomes ten-thousandths up to the ends of int64_t, and
// beyond them fails naming the field and its value.
TEST_F(QueryTest, CurrencyFormUpToTheEndsOfItsRange) {
  // The largest int64_t is 9223372036854775807. Times 10000, 922337203685477 still fits and
  // 922337203685478 does not; with one decimal the step lies between .5 (ending in 5000) and .6
  // (ending in 6000).
  Open(u"SCALE_LIMITS");
  const auto past = [](const char16_t* field, const char16_t* value) {
    return u"IBQuery1: Field '" + std::u16string(field) + u"' holds " + value +
           u", which is past the range of a 64-bit integer with 4 decimal places";
  };
  const struct {
    std::u16string i, n1, n4;  // the ten-thousandths, or the error text
  } rows[] = {
      {u"9223372036854770000", u"9223372036854775000", u"9223372036854775807"},
      {u"-9223372036854770000", u"-9223372036854775000", u"-9223372036854775808"},
      {past(u"I", u"922337203685478"), past(u"N1", u"922337203685477.6"), u"0"},
      {past(u"I", u"-922337203685478"), past(u"N1", u"-922337203685477.6"), u"0"},
  };
  // The result type is deduced, so both returns must yield the same string type.
  const auto currency = [&](const char16_t* name) {
    try {
      return FromUtf8(std::to_string(q().AsCurrency(F(name))));
    } catch (const ConversionError& error) {
      return error.Message();
    }
  };
  for (const auto& row : rows) {
    ASSERT_FALSE(q().AtEnd());
    SCOPED_TRACE("ID " + std::to_string(q().AsInteger(F(u"ID"))));
    EXPECT_EQ(currency(u"I"), row.i);
    EXPECT_EQ(currency(u"N1"), row.n1);
    EXPECT_EQ(currency(u"N4"), row.n4);
    q().Next();
  }
  EXPECT_TRUE(q().AtEnd());
}

// Before day zero the time of day is subtracted from the day number: 29 December 1899 at 06:00 is
// -1 - 0.25 = -1.25, not -0.75. The last row's .999 is dropped, leaving second 86399.
TEST_F(QueryTest, DateTimesBeforeAndAfterDayZero) {
  Open(u"DATES");
  const std::pair<double, double> rows[] = {
      {-1.25, -1.0},  // 29 December 1899, 06:00
      {0.5, 0.0},
      {-693593.0, -693593.0},  // 1 January 0001
      {2958465 + 86399 / 86400.0, 2958465.0},
  };
  for (const auto& [timestamp, date] : rows) {
    ASSERT_FALSE(q().AtEnd());
    EXPECT_EQ(q().AsDateTime(F(u"TS")), timestamp);
    EXPECT_EQ(q().AsDateTime(F(u"D")), date);
    q().Next();
  }
}

TEST_F(QueryTest, TextsDecodeByteForByteInTheConnectionsCodePage) {
  Open(u"TEXTS");
  // 0xB3 and 0xB9 are "ł" and "ą" in Windows-1250.
  EXPECT_EQ(q().AsString(F(u"T")), u"Z\u0142oty");
  EXPECT_EQ(q().AsString(F(u"C")), u"a\u0105    ");
  // Already three characters long, so nothing is added and the inner blank stays.
  EXPECT_EQ(q().AsString(F(u"FULL_CHAR")), u"a b");
  // The bytes as the server sent them, for the export to take as they are.
  const TextValue text = q().Text(F(u"C"));
  EXPECT_EQ(text.bytes, "a\xB9    ");
  // Compares addresses, so ForNumber has to return the same object each time it is asked for 1250.
  EXPECT_EQ(text.code_page, &CodePage::ForNumber(1250));
  EXPECT_FALSE(text.null);
  q().Next();
  // An empty VARCHAR stays empty, while an empty CHAR(6) arrives as six blanks.
  EXPECT_EQ(q().AsString(F(u"T")), u"");
  EXPECT_EQ(q().AsString(F(u"C")), u"      ");
  EXPECT_EQ(q().AsString(F(u"FULL_CHAR")), u"   ");
  EXPECT_EQ(MessageOf([&] { q().Text(F(u"ID")); }), u"Cannot access field 'ID' as type String");

  // The same bytes through Windows-1251: "і" and "№".
  TestSession cyrillic(Dialect3(), CodePage::ForNumber(1251));
  // Declared after its session and so destroyed before it, the same order the fixture keeps.
  // Columns are then read by position: 0 is ID, 1 is T and 2 is C.
  LabelCursor texts(cyrillic.connection, cyrillic.transaction, LabelSource(u"TEXTS"), u"");
  EXPECT_EQ(texts.AsString(1), u"Z\u0456oty");
  EXPECT_EQ(texts.AsString(2), u"a\u2116    ");
}

// A column in a multi-byte character set is read in that set, whatever the
// connection's code page: its size counts characters, a CHAR is filled with
// blanks to it. SJIS_0208 is converted by the server.
TEST_F(QueryTest, AMultiByteSetsTextIsItsCharactersBlankFilledToItsSize) {
  // Windows-1252 has é but no Japanese characters, so the SJIS columns could not come out right
  // through the connection's code page.
  TestSession western(Dialect3(), CodePage::ForNumber(1252));
  const struct {
    const char16_t* field;
    int size;
    std::u16string first_row, second_row;
  } cases[] = {
      {u"FSS_CHAR", 2, u"\u00E9\u00E9", u"\u00E9 "},
      {u"FSS_VARCHAR", 2, u"\u00E9\u00E9", u"\u00E9"},
      {u"SJIS_CHAR", 2, u"\u3042 ", u"\u3042\u3042"},
      {u"SJIS_VARCHAR", 2, u"\u3042\u3042", u"\u3042"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.field)));
    // Each case opens a cursor of its own to start again at the first row; the loop body's end
    // closes it before the next one opens.
    LabelCursor query(western.connection, western.transaction, LabelSource(u"MULTI_BYTE_TEXTS"),
                      u"");
    const int field = query.FieldByName(c.field);
    // Two characters, although a CHAR(2) in UNICODE_FSS takes up six bytes.
    EXPECT_EQ(query.Field(field).size, c.size);
    EXPECT_EQ(query.AsString(field), c.first_row);
    EXPECT_EQ(query.Text(field).code_page, nullptr) << "read as UTF-8";
    query.Next();
    EXPECT_EQ(query.AsString(field), c.second_row);
  }
}

// The dialect changes the field types: V_DATE becomes a date with time, and V_NUM15_2 and V_NUM9_6
// become floats, while V_NUM9_2 stays a BCD.
TEST_F(QueryTest, Dialect1TypesAndDates) {
  Open(u"OLD_TYPES", u"", Dialect1());
  ASSERT_EQ(session_->connection.SqlDialect(), 1);
  const std::pair<std::u16string, FieldType> expected[] = {
      {u"V_DATE", FieldType::ftDateTime}, {u"V_NUM15_2", FieldType::ftFloat},
      {u"V_NUM9_6", FieldType::ftFloat},  {u"V_NUM9_2", FieldType::ftBCD},
      {u"V_INT", FieldType::ftInteger},
  };
  // Fatal, because the loop indexes the expected array by column number.
  ASSERT_EQ(q().FieldCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(q().Field(i).name, expected[i].first);
    EXPECT_EQ(q().Field(i).type, expected[i].second);
  }
  EXPECT_EQ(q().AsDateTime(0), 45351 + (10 * 3600 + 11 * 60 + 12) / 86400.0);
  // A float still gives exact ten-thousandths here, since 1234.25 and 1.5 have exact binary forms.
  EXPECT_EQ(q().AsCurrency(1), 12342500);
  EXPECT_EQ(q().AsCurrency(2), 15000);
  EXPECT_EQ(q().AsInteger(2), 2);  // 1.5 to the even 2
  EXPECT_EQ(q().AsCurrency(3), 123400);
  EXPECT_EQ(q().AsInteger(4), 42);
}

}  // namespace
