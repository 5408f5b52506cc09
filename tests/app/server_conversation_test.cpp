// What the server is asked, call by call, through the recording client
// library (tests/recording_client): the attach request's bytes, the
// statements and their parameter, which transaction each call runs in, and
// the order of the commits at the end of a good run and of a failed one, on
// which a selectable procedure's writes depend.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/app/run_etykiety.h"
#include "tests/test_support.h"

namespace {

// KONW's columns are neither BIGINT nor DOUBLE PRECISION, whose Firebird 4
// forms would need one more statement on a Firebird 4 server: the calls are
// then the same on both servers. KONW_P_DANE writes a row on each call.
const char kObjects[] =
    "CREATE TABLE KONW (ILE_ETYK INTEGER, NAZWA VARCHAR(10));\n"
    "INSERT INTO KONW VALUES (1, 'a');\n"
    "INSERT INTO KONW VALUES (2, 'b');\n"
    "CREATE TABLE ZAPISY (NR INTEGER);\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE KONW_P_DANE (NR_PACZKI INTEGER, TRYB INTEGER)\n"
    "RETURNS (ILE_ETYK VARCHAR(5)) AS\n"
    "BEGIN INSERT INTO ZAPISY VALUES (:NR_PACZKI);\n"
    "  ILE_ETYK = '1'; SUSPEND; ILE_ETYK = IIF(NR_PACZKI = 13, 'x', '1'); SUSPEND; END^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!text.empty()) text += ' ';
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// One item of the attach request: its code, a one-byte length, the value.
std::string Item(char code, const std::string& value) {
  return std::string(1, code) + static_cast<char>(value.size()) + value;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

class ServerConversationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { database_ = TestServer::CreateDatabase("conversation", kObjects); }

  // Runs the program through the recording client; returns its calls.
  std::vector<std::string> Calls(const std::vector<std::string>& args, int expected_status) {
    const std::string log = dir_.File("calls.log");
    if (FileExists(log)) std::remove(log.c_str());
    const ProcessResult result = RunEtykiety(
        args,
        {{"ETYKIETY_CLIENT_LIBRARY", ETYKIETY_RECORDING_CLIENT}, {"ETYKIETY_TEST_CALL_LOG", log}},
        dir_.Path());
    EXPECT_EQ(result.exit_status, expected_status) << result.err;
    return Lines(FileExists(log) ? ReadFileBytes(log) : "");
  }

  std::vector<std::string> Args(const std::string& code, const std::string& user = "SYSDBA",
                                const std::string& package = "") const {
    return {code,
            database_,
            TestServer::Host(),
            user,
            TestServer::Password(),
            dir_.File("scratch.txt"),
            dir_.File("out.csv"),
            package};
  }

  // The attach request: version 1, user name, password, the role unless the
  // user is exactly SYSDBA, then the binding of Firebird 4's types to their
  // Firebird 3 forms.
  static std::string Attach(const std::string& user, const std::string& role = "") {
    std::string request =
        std::string(1, '\x01') + Item(28, user) + Item(29, TestServer::Password());
    if (!role.empty()) request += Item(60, role);
    request += Item(93, "int128 to legacy;decfloat to legacy;time zone to legacy");
    return "attach " + TestServer::Host() + ":" + database_ + " dpb " + Hex(request);
  }

  static std::string database_;
  TempDir dir_;
};

std::string ServerConversationTest::database_;

TEST_F(ServerConversationTest, AGoodRunOfARelation) {
  const std::vector<std::string> expected = {
      Attach("SYSDBA"),
      "database_info D items 3e 20",  // the dialect and the on-disk structure
      "start T1 on D tpb 0",          // the connection's own transaction, which runs nothing
      "start T2 on D tpb 0",          // the label query's
      "alloc S1 on D",
      "prepare S1 in T2 dialect 3 \"select * from KONW\"",
      "sql_info S1 items 15",
      "describe_bind S1",
      "describe S1",
      "execute S1 in T2 with no parameters",
      "fetch S1 x2",
      "fetch S1 ended 100",
      "free S1 close",
      "free S1 drop",
      "commit T1",
      "commit T2",
      "detach D",
  };
  EXPECT_EQ(Calls(Args("KONW"), 0), expected);
}

TEST_F(ServerConversationTest, AProcedureIsCalledWithItsPackageNumberAndItsWritesAreCommitted) {
  for (const std::string package : {"42", "13"}) {
    SCOPED_TRACE(package);
    // 13 fails on the second row's label count: the job fails, the
    // statement is dropped, and the transactions are committed all the same,
    // in the same order.
    std::vector<std::string> expected = {
        Attach("SYSDBA"),       "database_info D items 3e 20",
        "start T1 on D tpb 0",  "start T2 on D tpb 0",
        "alloc S1 on D",        "prepare S1 in T2 dialect 3 \"select * from KONW_P_DANE(?, 0)\"",
        "sql_info S1 items 15", "describe_bind S1",
        "describe S1",          "execute S1 in T2 with INTEGER " + package,
        "fetch S1 x2",
    };
    if (package == "42") expected.insert(expected.end(), {"fetch S1 ended 100", "free S1 close"});
    expected.insert(expected.end(), {"free S1 drop", "commit T1", "commit T2", "detach D"});
    EXPECT_EQ(Calls(Args("KONW_P_DANE", "SYSDBA", package), package == "42" ? 0 : 2), expected);
  }
  // Each call's row is there for another connection to see: committed.
  const std::string listing = TestServer::Isql(
      "SET LIST ON;\nSELECT COUNT(*) AS WRITTEN FROM ZAPISY WHERE NR IN (42, 13);\n", database_);
  const size_t at = listing.find("WRITTEN");
  ASSERT_NE(at, std::string::npos) << listing;
  EXPECT_EQ(listing.substr(listing.find_first_not_of(' ', at + 7), 2), "2\n") << listing;
}

// Every user but exactly SYSDBA asks for the role ADMINISTRATOR, which the
// server leaves aside when there is no such role; a refused attach is the
// whole conversation.
TEST_F(ServerConversationTest, TheRoleRuleAndARefusedAttach) {
  const std::vector<std::string> lower_case = Calls(Args("KONW", "sysdba"), 0);
  ASSERT_FALSE(lower_case.empty());
  EXPECT_EQ(lower_case[0], Attach("sysdba", "ADMINISTRATOR"));

  const std::vector<std::string> refused = Calls(Args("KONW", "jan"), 2);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].rfind(Attach("jan", "ADMINISTRATOR") + " -> error ", 0), 0u) << refused[0];
}

}  // namespace
