// The label data query against the test server: statement forms, the field
// list, values, navigation and fetch failures.
#include "db/query.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "db/connect_to_database.h"
#include "db/database_error.h"
#include "db/open_label_query.h"
#include "platform/utf.h"
#include "tests/db/db_fixture.h"
#include "tests/test_support.h"

namespace {

class QueryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureFixtureDatabases(); }
  const std::string& Dialect3() { return EnsureFixtureDatabases().dialect3; }
  const std::string& Dialect1() { return EnsureFixtureDatabases().dialect1; }

  // Connected as SYSDBA to the dialect-3 database, with `code` opened.
  void Open(const std::u16string& code, const std::u16string& package = u"") {
    db_.ConnectAsSysdba(Dialect3());
    OpenLabelQuery(q(), code, package);
  }
  Query& q() { return db_.IBQuery1; }
  int F(const char16_t* name) { return q().FieldByName(name); }

  DatabaseMembers db_;
};

template <class Action>
std::u16string MessageOf(const Action& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Message();
  }
  return u"(no failure)";
}

TEST_F(QueryTest, FieldListOfEveryTypeInDialect3) {
  Open(u"ALL_TYPES");
  const struct {
    std::u16string name;
    FieldType type;
    int size, precision;
    bool fixed;
  } expected[] = {
      {u"ID", FieldType::ftInteger, 0, 0, false},
      {u"V_VARCHAR", FieldType::ftWideString, 10, 0, false},
      {u"V_CHAR", FieldType::ftWideString, 5, 0, true},
      {u"V_DOUBLE", FieldType::ftFloat, 0, 0, false},
      {u"V_FLOAT", FieldType::ftFloat, 0, 0, false},
      {u"V_SMALLINT", FieldType::ftSmallint, 0, 0, false},
      {u"V_INTEGER", FieldType::ftInteger, 0, 0, false},
      {u"V_BIGINT", FieldType::ftLargeint, 0, 0, false},
      {u"V_NUM4_2", FieldType::ftBCD, 2, 4, false},
      {u"V_NUM4_4", FieldType::ftBCD, 4, 5, false},
      {u"V_NUM9_2", FieldType::ftBCD, 2, 9, false},
      {u"V_NUM9_6", FieldType::ftFMTBcd, 6, 9, false},
      {u"V_NUM9_9", FieldType::ftFMTBcd, 9, 10, false},
      {u"V_NUM18_4", FieldType::ftBCD, 4, 18, false},
      {u"V_NUM18_6", FieldType::ftFMTBcd, 6, 18, false},
      {u"V_TIMESTAMP", FieldType::ftDateTime, 0, 0, false},
      {u"V_TIME", FieldType::ftTime, 0, 0, false},
      {u"V_DATE", FieldType::ftDate, 0, 0, false},
      {u"V_MEMO", FieldType::ftMemo, 8, 0, false},
      {u"V_BLOB", FieldType::ftBlob, 8, 0, false},
      {u"V_BOOLEAN", FieldType::ftBoolean, 0, 0, false},
      // UNICODE_FSS: 3 bytes per character.
      {u"V_FSS", FieldType::ftWideString, 10, 0, false},
      {u"V_FSS_CHAR", FieldType::ftWideString, 4, 0, true},
      // Firebird's UTF8 (set 4) counts one byte per character in the mapping.
      {u"V_UTF8", FieldType::ftWideString, 40, 0, false},
      // V_ARRAY maps to no field.
  };
  ASSERT_EQ(q().FieldCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < q().FieldCount(); ++i) {
    const FieldInfo& field = q().Field(i);
    const auto& want = expected[i];
    SCOPED_TRACE(::testing::PrintToString(want.name));
    EXPECT_EQ(field.name, want.name);
    EXPECT_EQ(field.type, want.type);
    EXPECT_EQ(field.size, want.size);
    EXPECT_EQ(field.precision, want.precision);
    EXPECT_EQ(field.fixed_length, want.fixed);
  }
}

TEST_F(QueryTest, ValuesOfEveryType) {
  Open(u"ALL_TYPES");
  ASSERT_EQ(q().AsInteger(F(u"ID")), 1);
  EXPECT_EQ(q().AsString(F(u"V_VARCHAR")), u"abc");
  EXPECT_EQ(q().AsString(F(u"V_CHAR")), u"xy   ");
  EXPECT_EQ(q().AsCurrency(F(u"V_DOUBLE")), 25000);
  EXPECT_EQ(q().AsCurrency(F(u"V_FLOAT")), 2500);
  EXPECT_EQ(q().AsInteger(F(u"V_SMALLINT")), -7);
  EXPECT_EQ(q().AsInteger(F(u"V_INTEGER")), 123456);
  // The low 32 bits of 9000000000.
  EXPECT_EQ(q().AsInteger(F(u"V_BIGINT")), 410065408);
  EXPECT_EQ(q().AsCurrency(F(u"V_NUM4_2")), 123400);
  EXPECT_EQ(q().AsCurrency(F(u"V_NUM4_4")), 1234);
  EXPECT_EQ(q().AsCurrency(F(u"V_NUM9_2")), 12345678900);
  EXPECT_EQ(q().AsInteger(F(u"V_NUM9_2")), 1234568);
  EXPECT_EQ(q().AsInteger(F(u"V_NUM9_6")), 123);
  EXPECT_EQ(q().AsCurrency(F(u"V_NUM18_4")), 123456789012345678);
  EXPECT_EQ(q().AsInteger(F(u"V_NUM18_6")), static_cast<int32_t>(123456789012 & 0xFFFFFFFF));
  EXPECT_EQ(q().AsString(F(u"V_NUM18_6")), u"123456789012.345678");
  // Whole seconds: the .789 and the .5 are dropped.
  EXPECT_EQ(q().AsDateTime(F(u"V_TIMESTAMP")), 45351 + (13 * 3600 + 45 * 60 + 56) / 86400.0);
  EXPECT_EQ(q().AsDateTime(F(u"V_TIME")), (7 * 3600 + 8 * 60 + 9) / 86400.0);
  EXPECT_EQ(q().AsDateTime(F(u"V_DATE")), 45351.0);
  EXPECT_EQ(q().AsString(F(u"V_BOOLEAN")), u"True");
  EXPECT_EQ(q().AsString(F(u"V_FSS")), u"ab");
  EXPECT_EQ(q().AsString(F(u"V_FSS_CHAR")), u"cd  ");
  EXPECT_EQ(q().AsString(F(u"V_UTF8")), u"ef");

  EXPECT_EQ(MessageOf([&] { q().AsInteger(F(u"V_DATE")); }),
            u"Cannot access field 'V_DATE' as type Integer");
  EXPECT_EQ(MessageOf([&] { q().AsInteger(F(u"V_MEMO")); }),
            u"Cannot access field 'V_MEMO' as type Integer");
  EXPECT_EQ(MessageOf([&] { q().AsDateTime(F(u"V_INTEGER")); }),
            u"Cannot access field 'V_INTEGER' as type DateTime");
  EXPECT_EQ(MessageOf([&] { q().AsInteger(F(u"V_VARCHAR")); }),
            u"''abc'' is not a valid integer value");
}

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
    std::u16string t_integer;  // the value, or the error text
  } rows[] = {
      {2, 25000, 2, 25000, 2, 25000, u"12"},
      {4, 35000, 4, 35000, 4, 35000, u"127"},
      {-2, -25000, -2, -25000, -2, -25000, u"''12 '' is not a valid integer value"},
      {0, 312, 3, 25100, 0, 2, u"'''' is not a valid integer value"},
      {0, 938, -4, -35000, 0, 0, u"-16"},
  };
  for (const auto& row : rows) {
    ASSERT_FALSE(q().Eof());
    SCOPED_TRACE("ID " + std::to_string(q().AsInteger(F(u"ID"))));
    EXPECT_EQ(q().AsInteger(F(u"D")), row.d_integer);
    EXPECT_EQ(q().AsCurrency(F(u"D")), row.d_currency);
    EXPECT_EQ(q().AsInteger(F(u"B")), row.b_integer);
    EXPECT_EQ(q().AsCurrency(F(u"B")), row.b_currency);
    EXPECT_EQ(q().AsInteger(F(u"F")), row.f_integer);
    EXPECT_EQ(q().AsCurrency(F(u"F")), row.f_currency);
    std::u16string t;
    try {
      t = FromUtf8(std::to_string(q().AsInteger(F(u"T"))));
    } catch (const ConversionError& error) {
      t = error.Message();
    }
    EXPECT_EQ(t, row.t_integer);
    q().Next();
  }
  EXPECT_TRUE(q().Eof());
}

TEST_F(QueryTest, DateTimesBeforeAndAfterDayZero) {
  Open(u"DATES");
  const std::pair<double, double> rows[] = {
      {-1.25, -1.0},  // 29 December 1899, 06:00
      {0.5, 0.0},
      {-693593.0, -693593.0},  // 1 January 0001
      {2958465 + 86399 / 86400.0, 2958465.0},
  };
  for (const auto& [timestamp, date] : rows) {
    ASSERT_FALSE(q().Eof());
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
  EXPECT_EQ(q().AsString(F(u"FULL_CHAR")), u"a b");
  std::u16string line = u"x;";
  q().AppendString(F(u"C"), line);
  q().AppendString(F(u"T"), line);
  EXPECT_EQ(line, u"x;a\u0105    Z\u0142oty");
  q().Next();
  EXPECT_EQ(q().AsString(F(u"T")), u"");
  EXPECT_EQ(q().AsString(F(u"C")), u"      ");
  EXPECT_EQ(q().AsString(F(u"FULL_CHAR")), u"   ");

  // The same bytes through Windows-1251: "і" and "№".
  DatabaseMembers cyrillic(CodePage::ForNumber(1251));
  cyrillic.ConnectAsSysdba(Dialect3());
  OpenLabelQuery(cyrillic.IBQuery1, u"TEXTS", u"");
  EXPECT_EQ(cyrillic.IBQuery1.AsString(1), u"Z\u0456oty");
  EXPECT_EQ(cyrillic.IBQuery1.AsString(2), u"a\u2116    ");
}

TEST_F(QueryTest, Dialect1TypesAndDates) {
  db_.ConnectAsSysdba(Dialect1());
  ASSERT_EQ(db_.IBDatabaseMERO.SqlDialect(), 1);
  OpenLabelQuery(q(), u"OLD_TYPES", u"");
  const std::pair<std::u16string, FieldType> expected[] = {
      {u"V_DATE", FieldType::ftDateTime},  {u"V_NUM15_2", FieldType::ftFloat},
      {u"V_NUM9_6", FieldType::ftFloat},   {u"V_NUM9_2", FieldType::ftBCD},
      {u"V_INT", FieldType::ftInteger},
  };
  ASSERT_EQ(q().FieldCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(q().Field(i).name, expected[i].first);
    EXPECT_EQ(q().Field(i).type, expected[i].second);
  }
  EXPECT_EQ(q().AsDateTime(0), 45351 + (10 * 3600 + 11 * 60 + 12) / 86400.0);
  EXPECT_EQ(q().AsCurrency(1), 12342500);
  EXPECT_EQ(q().AsCurrency(2), 15000);
  EXPECT_EQ(q().AsInteger(2), 2);  // 1.5 to the even 2
  EXPECT_EQ(q().AsCurrency(3), 123400);
  EXPECT_EQ(q().AsInteger(4), 42);
}

TEST_F(QueryTest, NavigationOverRowsKeepsEveryRowFetched) {
  Open(u"THREE_ROWS");
  std::vector<int32_t> first_pass;
  EXPECT_FALSE(q().Eof());
  for (; !q().Eof(); q().Next()) first_pass.push_back(q().AsInteger(0));
  EXPECT_EQ(first_pass, (std::vector<int32_t>{1, 2, 3}));
  // At the end the current row stays the last one.
  EXPECT_EQ(q().AsInteger(0), 3);
  q().Next();
  EXPECT_TRUE(q().Eof());
  EXPECT_EQ(q().AsString(1), u"three");

  q().First();
  EXPECT_FALSE(q().Eof());
  std::vector<int32_t> second_pass;
  for (; !q().Eof(); q().Next()) second_pass.push_back(q().AsInteger(0));
  EXPECT_EQ(second_pass, first_pass);
  EXPECT_EQ(q().FetchedRowCount(), 3u);
}

TEST_F(QueryTest, NavigationOverAnEmptyResult) {
  Open(u"EMPTY_TABLE");
  EXPECT_EQ(q().FieldCount(), 1);
  EXPECT_TRUE(q().Eof());
  q().First();
  EXPECT_TRUE(q().Eof());
  q().Next();
  EXPECT_TRUE(q().Eof());
  EXPECT_EQ(q().AsInteger(0), 0);
  EXPECT_EQ(q().FetchedRowCount(), 0u);
}

TEST_F(QueryTest, FirstNeverRunsTheStatementAgain) {
  // Each run of P_DANE_MARK inserts its package number once.
  const int32_t tag = static_cast<int32_t>(getpid()) * 10 + 7;
  Open(u"P_DANE_MARK", FromUtf8(std::to_string(tag)));
  for (int pass = 0; pass < 3; ++pass) {
    q().First();
    while (!q().Eof()) q().Next();
  }
  DisconnectDatabase(db_.IBDatabaseMERO);

  DatabaseMembers reader;
  reader.ConnectAsSysdba(Dialect3());
  OpenLabelQuery(reader.IBQuery1, u"MARKS", u"");
  int seen = 0;
  for (; !reader.IBQuery1.Eof(); reader.IBQuery1.Next()) seen += reader.IBQuery1.AsInteger(0) == tag;
  EXPECT_EQ(seen, 1);
}

TEST_F(QueryTest, FieldByNameIgnoresCaseAndTakesTheFirstMatch) {
  Open(u"DUP_NAMES");
  ASSERT_EQ(q().FieldCount(), 3);
  EXPECT_EQ(q().Field(0).name, u"a");
  EXPECT_EQ(q().Field(1).name, u"A");
  EXPECT_EQ(q().FieldByName(u"A"), 0);
  EXPECT_EQ(q().FieldByName(q().Field(1).name), 0);
  EXPECT_EQ(q().FieldByName(u"b"), 2);
  EXPECT_EQ(MessageOf([&] { q().FieldByName(u"NOPE"); }), u"IBQuery1: Field 'NOPE' not found");
}

TEST_F(QueryTest, ProcedureFormForCodesContainingP_DANE) {
  db_.ConnectAsSysdba(Dialect3());
  const struct {
    std::u16string code, package, sql;
    int32_t nr, x;
  } cases[] = {
      {u"P_DANE_ECHO", u"12", u"select * from P_DANE_ECHO(:NR_PACZKI, 0)", 12, 0},
      {u"P_DANE_ECHO", u" 12", u"select * from P_DANE_ECHO(:NR_PACZKI, 0)", 12, 0},
      {u"P_DANE_ECHO", u"-$1F", u"select * from P_DANE_ECHO(:NR_PACZKI, 0)", -31, 0},
      {u"XP_DANE_ECHO", u"7", u"select * from XP_DANE_ECHO(:NR_PACZKI, 0)", 7, 0},
      {u"ECHO_P_DANE", u"2147483647", u"select * from ECHO_P_DANE(:NR_PACZKI, 0)", 2147483647, 0},
      // The search is case-sensitive: relation form, the procedure's defaults
      // apply and the package number is not read.
      {u"p_dane_echo", u"not a number", u"select * from p_dane_echo", -1, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.code) + " " + ::testing::PrintToString(c.package));
    OpenLabelQuery(q(), c.code, c.package);
    EXPECT_EQ(q().Sql(), c.sql);
    EXPECT_EQ(q().AsInteger(F(u"NR")), c.nr);
    EXPECT_EQ(q().AsInteger(F(u"X")), c.x);
  }
  OpenLabelQuery(q(), u"THREE_ROWS", u"x");
  EXPECT_EQ(q().Sql(), u"select * from THREE_ROWS");
}

TEST_F(QueryTest, BadPackageNumberLeavesTheTransactionActiveAndTheQueryClosed) {
  Open(u"THREE_ROWS");
  for (const std::u16string package : {u"12 ", u""}) {
    EXPECT_EQ(MessageOf([&] { OpenLabelQuery(q(), u"P_DANE_ECHO", package); }),
              u"''" + package + u"'' is not a valid integer value");
    EXPECT_TRUE(db_.IBTR1.Active());
    EXPECT_FALSE(q().Active());
    EXPECT_EQ(q().Sql(), u"select * from P_DANE_ECHO(:NR_PACZKI, 0)");
  }
}

TEST_F(QueryTest, RefusedOperationCodeTouchesNothing) {
  Open(u"THREE_ROWS");
  q().Next();
  for (const std::u16string code :
       {u"", u"THREE ROWS", u"THREE_ROWS;", u"X'", u"P_DANE_ECHO(1, 0)", u"1ABC", u"_A",
        u"\u0104B", u"A-B", u"\"A\""}) {
    SCOPED_TRACE(::testing::PrintToString(code));
    try {
      OpenLabelQuery(q(), code, u"1");
      ADD_FAILURE() << "accepted";
    } catch (const ClientError& error) {
      EXPECT_EQ(error.Message(),
                u"Operation code '" + code + u"' is not the name of a relation or procedure");
    }
    EXPECT_TRUE(db_.IBTR1.Active());
    ASSERT_TRUE(q().Active());
    EXPECT_EQ(q().AsInteger(0), 2);
    EXPECT_EQ(q().Sql(), u"select * from THREE_ROWS");
  }
  EXPECT_TRUE(IsPlainIdentifier(u"a$1_B"));
}

TEST_F(QueryTest, UnknownRelationIsAServerErrorWithEveryText) {
  Open(u"THREE_ROWS");
  try {
    OpenLabelQuery(q(), u"NO_SUCH_RELATION", u"");
    FAIL() << "opened an unknown relation";
  } catch (const ServerError& error) {
    EXPECT_EQ(error.Message(),
              u"Dynamic SQL Error\r\nSQL error code = -204\r\nTable unknown\r\nNO_SUCH_RELATION\r\n"
              u"At line 1, column 15");
    EXPECT_EQ(error.SqlCode(), -204);
    EXPECT_EQ(error.ErrorCode(), 335544569);  // isc_dsql_error
  }
  EXPECT_FALSE(q().Active());
  EXPECT_TRUE(db_.IBTR1.Active());
  EXPECT_EQ(MessageOf([&] { q().Next(); }),
            u"IBQuery1: Cannot perform this operation on a closed dataset");
}

// Runs in a child process under a server of its own (tests/fbserver), which it
// kills while rows remain to fetch: the shared server must stay up for the
// tests running beside it.
TEST_F(QueryTest, ServerStoppedWhileRowsRemainIsAServerError) {
  if (std::getenv("ETYKIETY_DB_OWN_SERVER") == nullptr) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const ProcessResult child = RunProgram(
        {ETYKIETY_SOURCE_DIR "/tests/fbserver", "--", self,
         "--gtest_filter=QueryTest.ServerStoppedWhileRowsRemainIsAServerError"},
        {{"ETYKIETY_DB_OWN_SERVER", "1"}}, "", 240);
    EXPECT_EQ(child.exit_status, 0) << child.out << child.err;
    EXPECT_NE(child.out.find("[  PASSED  ] 1 test"), std::string::npos) << child.out << child.err;
    return;
  }
  const char* server_pid = std::getenv("ETYKIETY_TEST_SERVER_PID");
  ASSERT_NE(server_pid, nullptr);

  Open(u"P_DANE_MANY", u"200000");
  ASSERT_FALSE(q().Eof());
  ASSERT_EQ(kill(static_cast<pid_t>(std::atoi(server_pid)), SIGKILL), 0);

  // The rows the client already holds still come; the next fetch fails.
  bool failed = false;
  int moves = 0;
  try {
    for (; moves < 200000 && !q().Eof(); ++moves) q().Next();
  } catch (const ServerError& error) {
    failed = true;
    EXPECT_FALSE(error.Message().empty());
  }
  EXPECT_TRUE(failed) << "no error after " << moves << " rows";
  EXPECT_LT(q().FetchedRowCount(), 200000u);
  // The cursor is closed: no further fetch is tried.
  q().Next();
  EXPECT_TRUE(q().Eof());

  // Detaching from a dead server: the commit fails quietly; the client may or
  // may not report the detach, and the connection is detached either way.
  try {
    DisconnectDatabase(db_.IBDatabaseMERO);
  } catch (const ServerError&) {
  }
  EXPECT_FALSE(db_.IBDatabaseMERO.Connected());
  EXPECT_FALSE(db_.IBTR1.Active());
  EXPECT_FALSE(q().Active());
}

}  // namespace
