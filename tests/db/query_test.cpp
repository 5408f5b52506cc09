// The label data query against the test server: statement forms, the field
// list, navigation and fetch failures (the values: field_value_test.cpp).
#include "db/query.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "db/connect_to_database.h"
#include "db/database_error.h"
#include "db/open_label_query.h"
#include "text/utf.h"
#include "tests/db/db_fixture.h"
#include "tests/test_support.h"

namespace {

TEST_F(QueryTest, FieldListOfEveryTypeInDialect3) {
  Open(u"ALL_TYPES");
  const struct {
    std::u16string name;
    FieldType type;
    int size;
    bool fixed;
  } expected[] = {
      {u"ID", FieldType::ftInteger, 0, false},
      {u"V_VARCHAR", FieldType::ftWideString, 10, false},
      {u"V_CHAR", FieldType::ftWideString, 5, true},
      {u"V_DOUBLE", FieldType::ftFloat, 0, false},
      {u"V_FLOAT", FieldType::ftFloat, 0, false},
      {u"V_SMALLINT", FieldType::ftSmallint, 0, false},
      {u"V_INTEGER", FieldType::ftInteger, 0, false},
      {u"V_BIGINT", FieldType::ftLargeint, 0, false},
      {u"V_NUM4_2", FieldType::ftBCD, 2, false},
      {u"V_NUM4_4", FieldType::ftBCD, 4, false},
      {u"V_NUM9_2", FieldType::ftBCD, 2, false},
      {u"V_NUM9_6", FieldType::ftFMTBcd, 6, false},
      {u"V_NUM9_9", FieldType::ftFMTBcd, 9, false},
      {u"V_NUM18_4", FieldType::ftBCD, 4, false},
      {u"V_NUM18_6", FieldType::ftFMTBcd, 6, false},
      {u"V_TIMESTAMP", FieldType::ftDateTime, 0, false},
      {u"V_TIME", FieldType::ftTime, 0, false},
      {u"V_DATE", FieldType::ftDate, 0, false},
      {u"V_MEMO", FieldType::ftMemo, 8, false},
      {u"V_BLOB", FieldType::ftBlob, 8, false},
      {u"V_BOOLEAN", FieldType::ftBoolean, 0, false},
      // UNICODE_FSS: 3 bytes per character.
      {u"V_FSS", FieldType::ftWideString, 10, false},
      {u"V_FSS_CHAR", FieldType::ftWideString, 4, true},
      // UTF8: 4 bytes for its longest character.
      {u"V_UTF8", FieldType::ftWideString, 10, false},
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
    EXPECT_EQ(field.fixed_length, want.fixed);
  }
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
  DisconnectDatabase(db_.connection);

  DatabaseMembers reader;
  reader.ConnectAsSysdba(Dialect3());
  OpenLabelQuery(reader.read_transaction, reader.label_query, u"MARKS", u"");
  int seen = 0;
  for (; !reader.label_query.Eof(); reader.label_query.Next()) seen += reader.label_query.AsInteger(0) == tag;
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
    OpenLabelQuery(db_.read_transaction, q(), c.code, c.package);
    EXPECT_EQ(q().Sql(), c.sql);
    EXPECT_EQ(q().AsInteger(F(u"NR")), c.nr);
    EXPECT_EQ(q().AsInteger(F(u"X")), c.x);
  }
  OpenLabelQuery(db_.read_transaction, q(), u"THREE_ROWS", u"x");
  EXPECT_EQ(q().Sql(), u"select * from THREE_ROWS");
}

TEST_F(QueryTest, BadPackageNumberLeavesTheTransactionActiveAndTheQueryClosed) {
  Open(u"THREE_ROWS");
  for (const std::u16string package : {u"12 ", u""}) {
    EXPECT_EQ(MessageOf([&] { OpenLabelQuery(db_.read_transaction, q(), u"P_DANE_ECHO", package); }),
              u"''" + package + u"'' is not a valid integer value");
    EXPECT_TRUE(db_.read_transaction.Active());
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
      OpenLabelQuery(db_.read_transaction, q(), code, u"1");
      ADD_FAILURE() << "accepted";
    } catch (const ClientError& error) {
      EXPECT_EQ(error.Message(),
                u"Operation code '" + code + u"' is not the name of a relation or procedure");
    }
    EXPECT_TRUE(db_.read_transaction.Active());
    ASSERT_TRUE(q().Active());
    EXPECT_EQ(q().AsInteger(0), 2);
    EXPECT_EQ(q().Sql(), u"select * from THREE_ROWS");
  }
  EXPECT_TRUE(IsPlainIdentifier(u"a$1_B"));
}

TEST_F(QueryTest, UnknownRelationIsAServerErrorWithEveryText) {
  Open(u"THREE_ROWS");
  try {
    OpenLabelQuery(db_.read_transaction, q(), u"NO_SUCH_RELATION", u"");
    FAIL() << "opened an unknown relation";
  } catch (const ServerError& error) {
    EXPECT_EQ(error.Message(),
              u"Dynamic SQL Error\r\nSQL error code = -204\r\nTable unknown\r\nNO_SUCH_RELATION\r\n"
              u"At line 1, column 15");
    EXPECT_EQ(error.SqlCode(), -204);
    EXPECT_EQ(error.ErrorCode(), 335544569);  // isc_dsql_error
  }
  EXPECT_FALSE(q().Active());
  EXPECT_TRUE(db_.read_transaction.Active());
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
        {ETYKIETY_SOURCE_DIR "/tests/fbserver", "--firebird", std::to_string(TestServer::Version()),
         "--", self, "--gtest_filter=QueryTest.ServerStoppedWhileRowsRemainIsAServerError"},
        {{"ETYKIETY_DB_OWN_SERVER", "1"}}, "", 240);
    EXPECT_EQ(child.exit_status, 0) << child.out << child.err;
    EXPECT_NE(child.out.find("[  PASSED  ] 1 test"), std::string::npos) << child.out << child.err;
    return;
  }
  const std::string server_pid = TestServer::Pid();
  ASSERT_FALSE(server_pid.empty());

  Open(u"P_DANE_MANY", u"200000");
  ASSERT_FALSE(q().Eof());
  ASSERT_EQ(kill(static_cast<pid_t>(std::stoi(server_pid)), SIGKILL), 0);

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
    DisconnectDatabase(db_.connection);
  } catch (const ServerError&) {
  }
  EXPECT_FALSE(db_.connection.Connected());
  EXPECT_FALSE(db_.read_transaction.Active());
  EXPECT_FALSE(q().Active());
}

}  // namespace
