// Firebird 4's types against the Firebird 4 test server (tests/fbserver
// --firebird 4, in the time zone Europe/Warsaw), with whichever client library
// this process loads: each as its Firebird 3 counterpart's field, its values,
// NULLs, the values that have no such form, and names longer than 31 bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "db/civil_calendar.h"
#include "db/database_error.h"
#include "db/label_cursor.h"
#include "tests/db/db_fixture.h"
#include "tests/test_support.h"
#include "text/utf.h"

namespace {

// WIDE's first row sits at the edges: N19_0 holds the largest 64-bit integer, N38_0 the smallest,
// and N38_2 the smallest as a count of hundredths. P_DANE_NO_FORM sets one unfit value in its
// first row for package numbers 1 to 8 and none for 0, while its second row puts 2^63 in N38_0 for
// each number. P_DANE_WIDE sets its outputs to null by hand, because they keep their values from
// one suspend to the next.
constexpr char kWideObjects[] = R"SQL(
create table WIDE (
  ID integer,
  N19_0 numeric(19,0), N38_0 numeric(38,0), I128 int128, N38_2 numeric(38,2),
  N25_4 numeric(25,4), D38_3 decimal(38,3), N30_6 numeric(30,6), N38_20 numeric(38,20),
  D16 decfloat(16), D34 decfloat(34),
  TTZ time with time zone, TSTZ timestamp with time zone, T_OFFSET timestamp with time zone
);
insert into WIDE values (1, 9223372036854775807, -9223372036854775808, 42, -92233720368547758.08,
  1234.5678, 1.005, 123456789012.345678, 0.00000000000000000005,
  2.5, 0.03125,
  '08:05:09 Europe/Warsaw', '2024-03-15 08:05:09 UTC', '2024-07-15 08:05:09 +05:30');
insert into WIDE (ID) values (2);

-- The values that have no Firebird 3 form, one per package number.
set term ^;
create procedure P_DANE_NO_FORM (NR_PACZKI integer, DRUGI integer)
  returns (ILE_ETYK integer, N38_0 numeric(38,0), N38_2 numeric(38,2), D34 decfloat(34),
    D16 decfloat(16))
as begin
  ILE_ETYK = 1;
  if (NR_PACZKI = 1) then N38_0 = 9223372036854775808;
  if (NR_PACZKI = 2) then N38_0 = -170141183460469231731687303715884105727;
  if (NR_PACZKI = 3) then N38_2 = 92233720368547758.08;
  if (NR_PACZKI = 4) then D34 = cast('NaN' as decfloat(34));
  if (NR_PACZKI = 5) then D34 = cast('-Infinity' as decfloat(34));
  if (NR_PACZKI = 6) then D34 = cast('1E+400' as decfloat(34));
  if (NR_PACZKI = 7) then D16 = cast('sNaN' as decfloat(16));
  if (NR_PACZKI = 8) then D16 = cast('1.7976931348623159E+308' as decfloat(16));
  suspend;
  N38_0 = 9223372036854775808;
  suspend;
end^
create procedure P_DANE_WIDE (NR_PACZKI integer, DRUGI integer)
  returns (ILE_ETYK integer, KWOTA numeric(38,2), ILOSC_DF decfloat(34),
    CZAS timestamp with time zone)
as begin
  ILE_ETYK = NR_PACZKI; KWOTA = 12.5; ILOSC_DF = 0.03125; CZAS = '2024-03-15 08:05:09 +01:00';
  suspend;
  KWOTA = null; ILOSC_DF = null; CZAS = null;
  suspend;
end^
set term ;^

create view EXPRESSIONS (PRODUCT, TOTAL, BIG_PRODUCT, NOW_TS, NOW_T, LOCAL_TS) as
  select cast(1.25 as numeric(15,2)) * cast(2.5 as numeric(15,2)),
    (select sum(N25_4) from WIDE), cast(3000000000 as bigint) * cast(3 as bigint),
    current_timestamp, current_time, localtimestamp
  from rdb$database;

create view LONG_NAMES (
  KOLUMNA_Z_NAZWA_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_ZNAKOW,
  NAZWA_KOLUMNY_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_A,
  NAZWA_KOLUMNY_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_B,
  NAZWA_DLUGOSCI_TRZYDZIESCI_JEDE,
  NAZWA_O_DLUGOSCI_TRZYDZIESCI_DWA,
  KOLUMNA_O_SZESCDZIESIECIU_TRZECH_ZNAKACH_NAZWY_ABCDEFGHIJKLMNOP,
  "x") as select 1, 2, 3, 4, 5, 6, 7 from rdb$database;
commit;
)SQL";

// 600 columns of 63-character names: more than one reply of the server's
// description of names holds.
std::string ManyLongNamesView() {
  // Columns are numbered from 1000 to 1599, so each number has four digits: 8 characters of
  // prefix, 51 of N and 4 digits make 63, the longest name Firebird 4 takes. The names differ only
  // in those last four.
  std::string names;
  std::string values;
  for (int i = 0; i < 600; ++i) {
    const std::string number = std::to_string(1000 + i);
    if (i > 0) {
      names += ",\n";
      values += ", ";
    }
    names += "KOLUMNA_" + std::string(51, 'N') + number;
    values += std::to_string(i);
  }
  return "create view MANY_LONG_NAMES (" + names + ") as select " + values +
         " from rdb$database;\ncommit;\n";
}

/// The label data query against the Firebird 4 server.
class Firebird4Types : public ::testing::Test {
 protected:
  // Set for each test's object, since the ScopedEnv in SetUpTestSuite is a local that ends with
  // that function.
  Firebird4Types() { server_.Set("ETYKIETY_TEST_SERVER", "firebird4"); }

  static void SetUpTestSuite() {
    ScopedEnv server;
    server.Set("ETYKIETY_TEST_SERVER", "firebird4");
    // getenv returns null for an unset variable, and a std::string must not be built from null, so
    // null is turned into an empty text that fails the comparison with a readable message.
    const char* zone = std::getenv("ETYKIETY_TEST4_TIME_ZONE");
    // Fatal, so that a server in another zone stops the set-up before the database is created,
    // instead of failing later on times that are a few hours off.
    ASSERT_EQ(std::string(zone != nullptr ? zone : ""), "Europe/Warsaw")
        << "the expected values are those of a server in Europe/Warsaw "
           "(tests/fbserver --firebird 4)";
    // Created once for the suite. The result is kept in the static member, since each test runs on
    // a new fixture object.
    database_ = TestServer::CreateDatabase("firebird4_types", kWideObjects + ManyLongNamesView());
  }

  // A new session with `code` opened.
  void Open(const std::u16string& code, const std::u16string& package = u"") {
    // The cursor refers to the session's connection and transaction, so it has to go first;
    // resetting or replacing the session before it would leave it with dangling references.
    cursor_.reset();
    session_.reset();
    session_.emplace(database_);
    OpenAgain(code, package);
  }
  // `code` opened on the same connection, in the same transaction.
  void OpenAgain(const std::u16string& code, const std::u16string& package = u"") {
    // Needs a session from an earlier Open, because dereferencing an empty optional is undefined.
    cursor_.reset();
    cursor_.emplace(session_->connection, session_->transaction, LabelSource(code), package);
  }
  LabelCursor& q() { return *cursor_; }
  int F(const char16_t* name) { return q().FieldByName(name); }

  static std::string database_;
  // Declared before the session, so it is built earlier and destroyed later: the variable is set
  // for the session's whole life.
  ScopedEnv server_;
  // The cursor ends before its session.
  std::optional<TestSession> session_;
  std::optional<LabelCursor> cursor_;
};

std::string Firebird4Types::database_;

// The expected form of a moment: the day number plus the seconds as a fraction of 86400. At(1899,
// 12, 30, 8, 5, 9) is 0 + 29109 / 86400. It fits days from zero on only, as before day zero the
// time is subtracted instead.
DateTimeValue At(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<double>(DaysFromCivil(year, month, day)) +
         (hour * 3600 + minute * 60 + second) / 86400.0;
}

// For INT128 and the wide NUMERIC columns the scale picks the field: none gives ftLargeint, the
// scales 2 to 4 give ftBCD, and 6 and 20 give ftFMTBcd, with the scale as the size.
TEST_F(Firebird4Types, EachTypeIsItsFirebird3CounterpartsField) {
  Open(u"WIDE");
  const struct {
    std::u16string name;
    FieldType type;
    int size;
  } expected[] = {
      {u"ID", FieldType::ftInteger, 0},
      // INT128 as the BIGINT of its scale.
      {u"N19_0", FieldType::ftLargeint, 0},
      {u"N38_0", FieldType::ftLargeint, 0},
      {u"I128", FieldType::ftLargeint, 0},
      {u"N38_2", FieldType::ftBCD, 2},
      {u"N25_4", FieldType::ftBCD, 4},
      {u"D38_3", FieldType::ftBCD, 3},
      {u"N30_6", FieldType::ftFMTBcd, 6},
      {u"N38_20", FieldType::ftFMTBcd, 20},
      // DECFLOAT as DOUBLE PRECISION.
      {u"D16", FieldType::ftFloat, 0},
      {u"D34", FieldType::ftFloat, 0},
      // The zoned ones as TIME and TIMESTAMP.
      {u"TTZ", FieldType::ftTime, 0},
      {u"TSTZ", FieldType::ftDateTime, 0},
      {u"T_OFFSET", FieldType::ftDateTime, 0},
  };
  // Fatal, because the loop indexes the expected array by column number.
  ASSERT_EQ(q().FieldCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < q().FieldCount(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(expected[i].name));
    EXPECT_EQ(q().Field(i).name, expected[i].name);
    EXPECT_EQ(q().Field(i).type, expected[i].type);
    EXPECT_EQ(q().Field(i).size, expected[i].size);
  }
}

TEST_F(Firebird4Types, ValuesAndNulls) {
  Open(u"WIDE");
  ASSERT_EQ(q().AsInteger(F(u"ID")), 1);
  // Read as text, since AsInteger would show only the low 32 bits and both ends of the 64-bit
  // range have to come out whole.
  EXPECT_EQ(q().AsString(F(u"N19_0")), u"9223372036854775807");
  EXPECT_EQ(q().AsString(F(u"N38_0")), u"-9223372036854775808");
  EXPECT_EQ(q().AsInteger(F(u"I128")), 42);
  // The value is -2^63 hundredths, which fits 64 bits, so its text is exact. As ten-thousandths it
  // would be a hundred times that, so the currency form below must fail.
  EXPECT_EQ(q().AsString(F(u"N38_2")), u"-92233720368547758.08");
  EXPECT_EQ(MessageOf([&] { q().AsCurrency(F(u"N38_2")); }),
            u"IBQuery1: Field 'N38_2' holds -92233720368547758.08, which is past the range of a "
            u"64-bit integer with 4 decimal places")
      << "as for a NUMERIC(18,2) of that value";
  EXPECT_EQ(q().AsCurrency(F(u"N25_4")), 12345678);
  // 1.005 has three decimals, so its 1005 thousandths become 10050 ten-thousandths.
  EXPECT_EQ(q().AsCurrency(F(u"D38_3")), 10050);
  EXPECT_EQ(q().AsString(F(u"N30_6")), u"123456789012.345678");
  EXPECT_EQ(q().AsString(F(u"N38_20")), u"0.00000000000000000005");
  // Five units of the twentieth decimal round to zero in both numeric forms, although the text
  // above keeps every digit.
  EXPECT_EQ(q().AsInteger(F(u"N38_20")), 0);
  EXPECT_EQ(q().AsCurrency(F(u"N38_20")), 0);
  EXPECT_EQ(q().AsCurrency(F(u"D16")), 25000);
  // 312.5 ten-thousandths, to even: as for a double.
  EXPECT_EQ(q().AsCurrency(F(u"D34")), 312);
  // In the server's time zone: 08:05:09 in Warsaw stays, 08:05:09 UTC in March
  // is 09:05:09 there, 08:05:09 at +05:30 in July is 04:35:09.
  EXPECT_EQ(q().AsDateTime(F(u"TTZ")), At(1899, 12, 30, 8, 5, 9));
  EXPECT_EQ(q().AsDateTime(F(u"TSTZ")), At(2024, 3, 15, 9, 5, 9));
  EXPECT_EQ(q().AsDateTime(F(u"T_OFFSET")), At(2024, 7, 15, 4, 35, 9));

  q().Next();
  ASSERT_EQ(q().AsInteger(F(u"ID")), 2);
  for (const char16_t* name : {u"N19_0", u"N38_0", u"I128", u"N38_2", u"N25_4", u"D38_3", u"N30_6",
                               u"N38_20", u"D16", u"D34"}) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(name)));
    EXPECT_EQ(q().AsInteger(F(name)), 0);
    EXPECT_EQ(q().AsCurrency(F(name)), 0);
  }
  // Kept out of the loop above because a date field refuses the integer form even when NULL, as
  // the Firebird 3 tests show.
  for (const char16_t* name : {u"TTZ", u"TSTZ", u"T_OFFSET"}) {
    EXPECT_EQ(q().AsDateTime(F(name)), 0.0);
  }
}

// Types the server works out for itself rather than takes from a table column, then a procedure's
// output on the same connection.
TEST_F(Firebird4Types, ExpressionsAndAProcedure) {
  Open(u"EXPRESSIONS");
  const struct {
    std::u16string name;
    FieldType type;
    int size;
  } expected[] = {
      {u"PRODUCT", FieldType::ftBCD, 4},          {u"TOTAL", FieldType::ftBCD, 4},
      {u"BIG_PRODUCT", FieldType::ftLargeint, 0}, {u"NOW_TS", FieldType::ftDateTime, 0},
      {u"NOW_T", FieldType::ftTime, 0},           {u"LOCAL_TS", FieldType::ftDateTime, 0},
  };
  ASSERT_EQ(q().FieldCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < q().FieldCount(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(expected[i].name));
    EXPECT_EQ(q().Field(i).type, expected[i].type);
    EXPECT_EQ(q().Field(i).size, expected[i].size);
  }
  // The scales of the factors add up, so two NUMERIC(15,2) give four decimals: 1.25 times 2.5 is
  // 3.125, or 31250 ten-thousandths.
  EXPECT_EQ(q().AsCurrency(F(u"PRODUCT")), 31250);
  // SUM skips the NULL in row 2, which leaves row 1's 1234.5678.
  EXPECT_EQ(q().AsCurrency(F(u"TOTAL")), 12345678);
  EXPECT_EQ(q().AsString(F(u"BIG_PRODUCT")), u"9000000000");
  // CURRENT_TIMESTAMP in the connection's time zone is LOCALTIMESTAMP.
  EXPECT_EQ(q().AsDateTime(F(u"NOW_TS")), q().AsDateTime(F(u"LOCAL_TS")));
  const double local = q().AsDateTime(F(u"LOCAL_TS"));
  // Compared in whole seconds: taking the large day number off a double leaves a fraction that
  // differs in its last bits from one computed on its own.
  EXPECT_EQ(std::lround(q().AsDateTime(F(u"NOW_T")) * 86400),
            std::lround((local - std::floor(local)) * 86400));

  // The package number reaches the procedure as NR_PACZKI, which it hands back in ILE_ETYK.
  OpenAgain(u"P_DANE_WIDE", u"3");
  EXPECT_EQ(q().Field(F(u"KWOTA")).type, FieldType::ftBCD);
  EXPECT_EQ(q().Field(F(u"ILOSC_DF")).type, FieldType::ftFloat);
  EXPECT_EQ(q().Field(F(u"CZAS")).type, FieldType::ftDateTime);
  EXPECT_EQ(q().AsInteger(F(u"ILE_ETYK")), 3);
  EXPECT_EQ(q().AsCurrency(F(u"KWOTA")), 125000);
  EXPECT_EQ(q().AsCurrency(F(u"ILOSC_DF")), 312);
  // The offset +01:00 is Warsaw's own in mid-March, before summer time, so the clock time does not
  // move.
  EXPECT_EQ(q().AsDateTime(F(u"CZAS")), At(2024, 3, 15, 8, 5, 9));
  q().Next();
  EXPECT_EQ(q().AsCurrency(F(u"KWOTA")), 0);
  EXPECT_EQ(q().AsCurrency(F(u"ILOSC_DF")), 0);
  EXPECT_EQ(q().AsDateTime(F(u"CZAS")), 0.0);
}

// The wide columns are recognised by describing the statement once more with
// INT128 and DECFLOAT bound to text; the connection's binding is put back.
TEST_F(Firebird4Types, ALaterStatementOnTheConnectionSeesTheSameTypes) {
  Open(u"WIDE");
  // A binding left at text by one open would show in the following one as changed types, so the
  // statement is opened twice more after the first.
  for (int round = 0; round < 2; ++round) {
    OpenAgain(u"WIDE");
    EXPECT_EQ(q().Field(F(u"N38_2")).type, FieldType::ftBCD);
    EXPECT_EQ(q().Field(F(u"D34")).type, FieldType::ftFloat);
    EXPECT_EQ(q().AsCurrency(F(u"D34")), 312);
  }
}

TEST_F(Firebird4Types, AValueWithoutAFirebird3FormNamesItsField) {
  // Package 3 holds 2^63 hundredths, one more than fits, while WIDE's negative counterpart still
  // does. In package 8 the cast to 16 digits rounds ...3159 up to ...316, which is why the message
  // shows fewer digits than the script; the result is above the largest double, about
  // 1.7976931348623157E+308.
  const struct {
    std::u16string package;
    std::u16string message;
  } cases[] = {
      {u"1",
       u"IBQuery1: Field 'N38_0' holds 9223372036854775808, which is past the range of a "
       u"64-bit integer"},
      {u"2",
       u"IBQuery1: Field 'N38_0' holds -170141183460469231731687303715884105727, which is "
       u"past the range of a 64-bit integer"},
      {u"3",
       u"IBQuery1: Field 'N38_2' holds 92233720368547758.08, which is past the range of a "
       u"64-bit integer with 2 decimal places"},
      {u"4", u"IBQuery1: Field 'D34' holds NaN, which is not a number"},
      {u"5", u"IBQuery1: Field 'D34' holds -Infinity, which is not a finite number"},
      {u"6", u"IBQuery1: Field 'D34' holds 1E+400, which is past the range of a double"},
      {u"7", u"IBQuery1: Field 'D16' holds sNaN, which is not a number"},
      {u"8",
       u"IBQuery1: Field 'D16' holds 1.797693134862316E+308, which is past the range of a "
       u"double"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.package));
    // The first row's value: the open succeeds, the first look or read fails.
    Open(u"P_DANE_NO_FORM", c.package);
    // A plain try instead of MessageOf, so that only a ConversionError is accepted and a call that
    // returns is reported as a failure.
    try {
      (void)q().AtEnd();
      ADD_FAILURE() << "AtEnd() read the row";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    // The failure stays with the cursor: ILE_ETYK holds a good 1, yet reading it gives the other
    // field's message, and so does moving on.
    EXPECT_EQ(MessageOf([&] { q().AsInteger(F(u"ILE_ETYK")); }), c.message);
    EXPECT_EQ(MessageOf([&] { q().Next(); }), c.message);
  }
  // A later row's value fails the move to it; the cursor is then closed.
  Open(u"P_DANE_NO_FORM", u"0");
  // Package 0 matches none of the procedure's conditions, so the first row reads normally and the
  // unfit value waits in the second.
  EXPECT_EQ(q().AsInteger(F(u"ILE_ETYK")), 1);
  EXPECT_EQ(MessageOf([&] { q().Next(); }),
            u"IBQuery1: Field 'N38_0' holds 9223372036854775808, which is past the range of a "
            u"64-bit integer");
  // After the failed move a further Next does not throw, and the cursor reports its end.
  q().Next();
  EXPECT_TRUE(q().AtEnd());
}

TEST_F(Firebird4Types, NamesLongerThan31BytesAreWhole) {
  Open(u"LONG_NAMES");
  // Listed in the view's column order. Two of them stand at the old limit, with 31 and 32
  // characters, and the longest has 63.
  const std::u16string names[] = {
      u"KOLUMNA_Z_NAZWA_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_ZNAKOW",
      u"NAZWA_KOLUMNY_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_A",
      u"NAZWA_KOLUMNY_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_B",
      u"NAZWA_DLUGOSCI_TRZYDZIESCI_JEDE",
      u"NAZWA_O_DLUGOSCI_TRZYDZIESCI_DWA",
      u"KOLUMNA_O_SZESCDZIESIECIU_TRZECH_ZNAKACH_NAZWY_ABCDEFGHIJKLMNOP",
      u"x",
  };
  ASSERT_EQ(q().FieldCount(), static_cast<int>(std::size(names)));
  for (int i = 0; i < q().FieldCount(); ++i) {
    EXPECT_EQ(q().Field(i).name, names[i]);
    // Found by its whole name, in any letter case: the two sharing their
    // first 31 characters each find their own.
    EXPECT_EQ(q().FieldByName(names[i]), i);
    // The view selects 1 to 7, so the column at index i holds i + 1; a name resolved to the wrong
    // column would show a wrong number.
    EXPECT_EQ(q().AsInteger(q().FieldByName(names[i])), i + 1);
  }
  EXPECT_EQ(q().FieldByName(u"nazwa_kolumny_dluzsza_niz_trzydziesci_jeden_b"), 2);
  // These are the first 31 characters of the first column's name. A lookup on shortened names
  // would find it, so it must be reported as missing.
  EXPECT_EQ(MessageOf([&] { q().FieldByName(u"KOLUMNA_Z_NAZWA_DLUZSZA_NIZ_TRZ"); }),
            u"IBQuery1: Field 'KOLUMNA_Z_NAZWA_DLUZSZA_NIZ_TRZ' not found");

  OpenAgain(u"MANY_LONG_NAMES");
  ASSERT_EQ(q().FieldCount(), 600);
  for (int i = 0; i < q().FieldCount(); ++i) {
    // Rebuilds the name just as ManyLongNamesView does. It is fatal, so one shifted or cut name
    // gives one message rather than hundreds.
    ASSERT_EQ(ToUtf8(q().Field(i).name),
              "KOLUMNA_" + std::string(51, 'N') + std::to_string(1000 + i));
  }
}

}  // namespace
