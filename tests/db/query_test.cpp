// The label data query against the test server: statement forms, the field
// list, reading forward and fetch failures (the values: field_value_test.cpp).
#include "db/label_cursor.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "db/database_error.h"
#include "tests/db/db_fixture.h"
#include "tests/test_support.h"
#include "text/utf.h"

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

TEST_F(QueryTest, RowsAreReadForwardFromTheFirstOn) {
  Open(u"THREE_ROWS");
  std::vector<int32_t> rows;
  EXPECT_FALSE(q().AtEnd());
  for (; !q().AtEnd(); q().Next()) rows.push_back(q().AsInteger(0));
  EXPECT_EQ(rows, (std::vector<int32_t>{1, 2, 3}));
  // Past the end a move changes nothing, and there is no row to read.
  q().Next();
  EXPECT_TRUE(q().AtEnd());
  EXPECT_EQ(q().AsString(1), u"");
}

TEST_F(QueryTest, AnEmptyResultIsAtItsEndAtOnce) {
  Open(u"EMPTY_TABLE");
  EXPECT_EQ(q().FieldCount(), 1);
  EXPECT_TRUE(q().AtEnd());
  q().Next();
  EXPECT_TRUE(q().AtEnd());
  EXPECT_EQ(q().AsInteger(0), 0);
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
  const struct {
    std::u16string code, package, sql;
    int32_t nr, x;
  } cases[] = {
      {u"P_DANE_ECHO", u"12", u"select * from P_DANE_ECHO(?, 0)", 12, 0},
      {u"P_DANE_ECHO", u" 12", u"select * from P_DANE_ECHO(?, 0)", 12, 0},
      {u"P_DANE_ECHO", u"-$1F", u"select * from P_DANE_ECHO(?, 0)", -31, 0},
      {u"XP_DANE_ECHO", u"7", u"select * from XP_DANE_ECHO(?, 0)", 7, 0},
      {u"ECHO_P_DANE", u"2147483647", u"select * from ECHO_P_DANE(?, 0)", 2147483647, 0},
      // The search is case-sensitive: relation form, the procedure's defaults
      // apply and the package number is not read.
      {u"p_dane_echo", u"not a number", u"select * from p_dane_echo", -1, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.code) + " " + ::testing::PrintToString(c.package));
    EXPECT_EQ(LabelSource(c.code).StatementText(), c.sql);
    Open(c.code, c.package);
    EXPECT_EQ(q().AsInteger(F(u"NR")), c.nr);
    EXPECT_EQ(q().AsInteger(F(u"X")), c.x);
  }
  EXPECT_EQ(LabelSource(u"THREE_ROWS").StatementText(), u"select * from THREE_ROWS");
}

TEST_F(QueryTest, ABadPackageNumberIsRefusedBeforeTheStatement) {
  TestSession session(Dialect3());
  for (const std::u16string package : {u"12 ", u""}) {
    EXPECT_EQ(MessageOf([&] {
                LabelCursor(session.connection, session.transaction, LabelSource(u"P_DANE_ECHO"),
                            package);
              }),
              u"''" + package + u"'' is not a valid integer value");
  }
  EXPECT_TRUE(session.transaction.Active());
}

TEST_F(QueryTest, AnOperationCodeThatIsNoPlainIdentifierIsRefused) {
  for (const std::u16string code : {u"", u"THREE ROWS", u"THREE_ROWS;", u"X'", u"P_DANE_ECHO(1, 0)",
                                    u"1ABC", u"_A", u"\u0104B", u"A-B", u"\"A\""}) {
    SCOPED_TRACE(::testing::PrintToString(code));
    EXPECT_EQ(MessageOf([&] { (void)LabelSource(code); }),
              u"Operation code '" + code + u"' is not the name of a relation or procedure");
  }
  EXPECT_EQ(LabelSource(u"a$1_B").StatementText(), u"select * from a$1_B");
}

TEST_F(QueryTest, UnknownRelationIsAServerErrorWithEveryText) {
  TestSession session(Dialect3());
  try {
    LabelCursor(session.connection, session.transaction, LabelSource(u"NO_SUCH_RELATION"), u"");
    FAIL() << "opened an unknown relation";
  } catch (const ServerError& error) {
    EXPECT_EQ(error.Message(),
              u"Dynamic SQL Error\r\nSQL error code = -204\r\nTable unknown\r\nNO_SUCH_RELATION\r\n"
              u"At line 1, column 15");
    EXPECT_EQ(error.SqlCode(), -204);
    EXPECT_EQ(error.ErrorCode(), 335544569);  // isc_dsql_error
  }
  EXPECT_TRUE(session.transaction.Active());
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
  ASSERT_FALSE(q().AtEnd());
  ASSERT_EQ(kill(static_cast<pid_t>(std::stoi(server_pid)), SIGKILL), 0);

  // The rows the client already holds still come; the next fetch fails.
  bool failed = false;
  int moves = 0;
  try {
    for (; moves < 200000 && !q().AtEnd(); ++moves) q().Next();
  } catch (const ServerError& error) {
    failed = true;
    EXPECT_FALSE(error.Message().empty());
  }
  EXPECT_TRUE(failed) << "no error after " << moves << " rows";
  EXPECT_LT(moves, 200000);
  // The cursor is closed: no further fetch is tried.
  q().Next();
  EXPECT_TRUE(q().AtEnd());

  // Ending on a dead server: the commit fails quietly; the client may or may
  // not report the detach, and the connection is detached either way.
  cursor_.reset();
  session_->transaction.CommitOrRollBack();
  EXPECT_FALSE(session_->transaction.Active());
  try {
    session_->connection.Close();
  } catch (const ServerError&) {
  }
}

}  // namespace
