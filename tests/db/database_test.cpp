// The connection and its transactions against the test server: the role rule,
// refused attaches, the dialect, and how transactions end.
#include "db/database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "db/connect_to_database.h"
#include "db/database_error.h"
#include "db/open_label_query.h"
#include "db/transaction.h"
#include "text/utf.h"
#include "tests/db/db_fixture.h"
#include "tests/test_support.h"

namespace {

// Creates the databases before the first test. The tests attach through a DatabaseMembers of their
// own, so no connection or transaction passes from one test to the next.
class DatabaseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureFixtureDatabases(); }
  const std::string& Dialect3() { return EnsureFixtureDatabases().dialect3; }
  const std::string& Dialect1() { return EnsureFixtureDatabases().dialect1; }
};

// The user and role the server sees for this connection.
std::pair<std::u16string, std::u16string> WhoAmI(DatabaseMembers& db) {
  OpenLabelQuery(db.read_transaction, db.label_query, u"WHO_AM_I", u"");
  auto& q = db.label_query;
  return {q.AsString(q.FieldByName(u"U")), q.AsString(q.FieldByName(u"R"))};
}

// The tags in MARKS, read in a fresh transaction of a second connection.
std::vector<int32_t> Marks(const std::string& path) {
  // A second attachment sees only what others have committed, so a tag missing from the result was
  // rolled back or is still pending. The reader's own transaction ends when it goes out of scope.
  DatabaseMembers reader;
  reader.ConnectAsSysdba(path);
  std::vector<int32_t> tags;
  OpenLabelQuery(reader.read_transaction, reader.label_query, u"MARKS", u"");
  for (; !reader.label_query.Eof(); reader.label_query.Next()) {
    tags.push_back(reader.label_query.AsInteger(0));
  }
  return tags;
}

bool Contains(const std::vector<int32_t>& tags, int32_t tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The process number keeps apart the tags of different runs, since committed rows stay in the
// table: process 1234 with k = 3 gives 12343. k must be a single digit, and each test takes its
// own so that none finds another's row.
int32_t UniqueTag(int k) { return static_cast<int32_t>(getpid()) * 10 + k; }

// Checks the rule twice: in the parameter lines the connection ends up with, and in the user and
// role the server reports. An empty role argument becomes ADMINISTRATOR for a login other than
// SYSDBA, while a named role such as MAGAZYN is passed on.
TEST_F(DatabaseTest, RoleRule) {
  const std::u16string sysdba_password = FromUtf8(TestServer::Password());
  const struct {
    std::u16string login, password, role;
    std::vector<std::u16string> params;
    std::u16string server_user, server_role;
  } cases[] = {
      // Exactly SYSDBA: no role line, whatever the role argument says.
      {u"SYSDBA", sysdba_password, u"MAGAZYN",
       {u"user_name=SYSDBA", u"password=" + sysdba_password}, u"SYSDBA", u"NONE"},
      // The same word in lower case is another login for the rule.
      {u"sysdba", sysdba_password, u"",
       {u"user_name=sysdba", u"password=" + sysdba_password, u"sql_role_name=ADMINISTRATOR"},
       u"SYSDBA", u"ADMINISTRATOR"},
      {kOtherUser, kOtherPassword, u"",
       {u"user_name=ETYK_USER", u"password=etyk_pw", u"sql_role_name=ADMINISTRATOR"},
       u"ETYK_USER", u"ADMINISTRATOR"},
      {kOtherUser, kOtherPassword, u"MAGAZYN",
       {u"user_name=ETYK_USER", u"password=etyk_pw", u"sql_role_name=MAGAZYN"}, u"ETYK_USER",
       u"MAGAZYN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.login) + " " + ::testing::PrintToString(c.role));
    DatabaseMembers db;
    // Fatal on failure, since the checks below query the server and need an attached connection.
    ASSERT_TRUE(db.Connect(Dialect3(), c.login, c.password, c.role));
    EXPECT_FALSE(db.refusal);
    // Connecting also starts the connection's own transaction; the label query runs in the
    // separate read_transaction.
    EXPECT_TRUE(db.connection_transaction.Active());
    EXPECT_EQ(db.connection.Params(), c.params);
    EXPECT_EQ(db.connection.DatabaseName(), FromUtf8(TestServer::Host() + ":" + Dialect3()));
    const auto [user, role] = WhoAmI(db);
    EXPECT_EQ(user, c.server_user);
    EXPECT_EQ(role, c.server_role);
  }
}

// Connect reports a refusal by returning false and filling db.refusal, and leaves the connection
// detached with no transaction started.
TEST_F(DatabaseTest, WrongPasswordIsRefusedWithTheServerTextThenTheDatabaseName) {
  DatabaseMembers db;
  EXPECT_FALSE(db.Connect(Dialect3(), u"SYSDBA", u"wrong-password"));
  ASSERT_TRUE(db.refusal);
  // The server's text without its final period.
  EXPECT_EQ(db.refusal->error_text,
            u"Your user name and password are not defined. Ask your database administrator to "
            u"set up a Firebird login");
  // The second text names the database as host:path, the form in which it was asked for.
  EXPECT_EQ(db.refusal->no_access_text,
            u"Brak dost\u0119pu do bazy " + FromUtf8(TestServer::Host() + ":" + Dialect3()));
  EXPECT_FALSE(db.connection.Connected());
  EXPECT_FALSE(db.connection_transaction.Active());

  // After a refusal the members must raise a client error when used, both for a transaction
  // started directly and for a query opened through OpenLabelQuery.
  try {
    db.connection_transaction.StartTransaction();
    FAIL() << "a transaction started without a connection";
  } catch (const ClientError& error) {
    EXPECT_EQ(error.Message(), u"Cannot perform operation -- DB is not open");
  }
  try {
    OpenLabelQuery(db.read_transaction, db.label_query, u"THREE_ROWS", u"");
    FAIL() << "a query opened without a connection";
  } catch (const ClientError& error) {
    EXPECT_EQ(error.Message(), u"Cannot perform operation -- DB is not open");
  }
}

// Goes past Connect and opens the connection itself: here the server's error arrives as an
// exception with its codes, where Connect turns it into the texts of a refusal.
TEST_F(DatabaseTest, RefusedAttachKeepsTheServerErrorDetails) {
  DatabaseMembers db;
  db.connection.SetDatabaseName(FromUtf8(TestServer::Host() + ":" + Dialect3()));
  db.connection.Params() = {u"user_name=SYSDBA", u"password=wrong-password"};
  try {
    db.connection.Open();
    FAIL() << "attached with a wrong password";
  } catch (const ServerError& error) {
    EXPECT_EQ(error.ErrorCode(), 335544472);  // isc_login
    EXPECT_EQ(error.SqlCode(), -902);
  }
  EXPECT_FALSE(db.connection.Connected());
}

// With the empty path the database name is just the host and a colon, and the text must still show
// it in that form.
TEST_F(DatabaseTest, MissingDatabaseAndEmptyPathAreRefusedAttaches) {
  for (const std::string& path : {Dialect3() + ".missing", std::string()}) {
    DatabaseMembers db;
    EXPECT_FALSE(db.Connect(path, u"SYSDBA", FromUtf8(TestServer::Password())));
    ASSERT_TRUE(db.refusal);
    EXPECT_FALSE(db.refusal->error_text.empty());
    EXPECT_EQ(db.refusal->no_access_text,
              u"Brak dost\u0119pu do bazy " + FromUtf8(TestServer::Host() + ":" + path));
    EXPECT_FALSE(db.connection.Connected());
  }
}

// 256 bytes is one past what an item of the request holds. The error is the client's own, yet
// Connect must report it just like a refusal by the server.
TEST_F(DatabaseTest, AValueTooLongForTheAttachRequestIsARefusedAttach) {
  DatabaseMembers db;
  EXPECT_FALSE(db.Connect(Dialect3(), u"SYSDBA", std::u16string(256, u'p')));
  ASSERT_TRUE(db.refusal);
  EXPECT_EQ(db.refusal->error_text,
            u"The value of password is 256 bytes long; an attach request carries at most 255 "
            u"bytes per item");
  EXPECT_EQ(db.refusal->no_access_text,
            u"Brak dost\u0119pu do bazy " + FromUtf8(TestServer::Host() + ":" + Dialect3()));
  EXPECT_FALSE(db.connection.Connected());
}

// The dialect starts at 3 and the value is kept from one attach to the next: 3 after a dialect 3
// database, 1 after a dialect 1 database, and still 1 on going back to the first. A connection
// that has once been lowered stays at 1.
TEST_F(DatabaseTest, DialectIsLoweredByTheDatabaseAndNeverRaised) {
  DatabaseMembers db;
  EXPECT_EQ(db.connection.SqlDialect(), 3);
  db.ConnectAsSysdba(Dialect3());
  EXPECT_EQ(db.connection.SqlDialect(), 3);
  db.ConnectAsSysdba(Dialect1());
  EXPECT_EQ(db.connection.SqlDialect(), 1);
  db.ConnectAsSysdba(Dialect3());
  EXPECT_EQ(db.connection.SqlDialect(), 1);
}

// Connecting while a query is open must not lose what its procedure wrote: the old read
// transaction is committed, then only the connection's own transaction is started again.
TEST_F(DatabaseTest, ConnectingAgainCommitsTheQueryTransactionAndStartsAnew) {
  DatabaseMembers db;
  db.ConnectAsSysdba(Dialect3());
  const int32_t tag = UniqueTag(1);
  OpenLabelQuery(db.read_transaction, db.label_query, u"P_DANE_MARK", FromUtf8(std::to_string(tag)));
  ASSERT_TRUE(db.label_query.Active());

  db.ConnectAsSysdba(Dialect3());
  EXPECT_FALSE(db.label_query.Active());
  EXPECT_FALSE(db.read_transaction.Active());
  EXPECT_TRUE(db.connection_transaction.Active());
  EXPECT_TRUE(db.connection.Connected());
  // The tag was written before the second connect, so finding it from another attachment shows
  // that the first read transaction ended by commit.
  EXPECT_TRUE(Contains(Marks(Dialect3()), tag));
}

// The two ways to end the read transaction have opposite effects on a procedure's writes, so each
// gets a tag of its own: the first must vanish, the second must stay.
TEST_F(DatabaseTest, MakingInactiveRollsBackAndDisconnectingCommits) {
  DatabaseMembers db;
  db.ConnectAsSysdba(Dialect3());
  const int32_t rolled_back = UniqueTag(2);
  const int32_t committed = UniqueTag(3);

  OpenLabelQuery(db.read_transaction, db.label_query, u"P_DANE_MARK", FromUtf8(std::to_string(rolled_back)));
  db.read_transaction.MakeInactive();
  EXPECT_FALSE(db.label_query.Active());
  EXPECT_FALSE(db.read_transaction.Active());
  db.read_transaction.MakeInactive();  // not active: nothing happens

  // The same transaction and query are used again after MakeInactive, so ending a transaction this
  // way does not use them up.
  OpenLabelQuery(db.read_transaction, db.label_query, u"P_DANE_MARK", FromUtf8(std::to_string(committed)));
  // Detaches with the query still open: that has to close it, commit the read transaction and end
  // the connection's own one too.
  DisconnectDatabase(db.connection);
  EXPECT_FALSE(db.connection.Connected());
  EXPECT_FALSE(db.label_query.Active());
  EXPECT_FALSE(db.read_transaction.Active());
  EXPECT_FALSE(db.connection_transaction.Active());
  DisconnectDatabase(db.connection);  // not attached: nothing happens
  db.connection_transaction.MakeInactive();

  // Read only after both endings, through an attachment of its own, since db is detached by now.
  const std::vector<int32_t> tags = Marks(Dialect3());
  EXPECT_FALSE(Contains(tags, rolled_back));
  EXPECT_TRUE(Contains(tags, committed));
}

// The members go out of scope with a query open and nothing ended by hand; the row the procedure
// wrote must be kept.
TEST_F(DatabaseTest, DestroyingTheMembersCommitsAndDetaches) {
  const int32_t tag = UniqueTag(4);
  {
    DatabaseMembers db;
    db.ConnectAsSysdba(Dialect3());
    OpenLabelQuery(db.read_transaction, db.label_query, u"P_DANE_MARK", FromUtf8(std::to_string(tag)));
  }
  EXPECT_TRUE(Contains(Marks(Dialect3()), tag));
}

TEST_F(DatabaseTest, ClientErrorsOfTheConnectionAndTransactions) {
  // Records a missing error without leaving the test, so the later cases still run. Only a
  // ClientError is caught: another kind of exception goes on and fails the test.
  const auto expect_client_error = [](const auto& action, const std::u16string& text) {
    try {
      action();
      ADD_FAILURE() << "no error, expected " << ::testing::PrintToString(text);
    } catch (const ClientError& error) {
      EXPECT_EQ(error.Message(), text);
    }
  };
  DatabaseMembers db;
  expect_client_error([&] { db.connection.Open(); }, u"Database name is missing");
  db.ConnectAsSysdba(Dialect3());
  // Open refuses a connection that is already attached, while the Connect helpers may be called
  // again on it.
  expect_client_error([&] { db.connection.Open(); },
                      u"Cannot perform operation -- DB is currently open");
  // Connecting has already started this transaction, so a second start must be refused.
  expect_client_error([&] { db.connection_transaction.StartTransaction(); }, u"Transaction is active");
}

// Making a transaction inactive closes its own queries only; detaching closes
// the queries of every transaction.
TEST_F(DatabaseTest, ATransactionClosesItsOwnQueriesAndTheConnectionClosesThemAll) {
  DatabaseMembers db;
  db.ConnectAsSysdba(Dialect3());
  // Two queries share the read transaction, label_query and second, while other belongs to the
  // connection's transaction; this split is what tells the two ways of closing apart.
  Query& second = db.read_transaction.AddQuery(u"second");
  Query& other = db.connection_transaction.AddQuery(u"other");
  OpenLabelQuery(db.read_transaction, db.label_query, u"THREE_ROWS", u"");
  for (Query* query : {&second, &other}) {
    query->SetSql(u"select * from THREE_ROWS");
    query->Open();
  }
  db.read_transaction.MakeInactive();
  EXPECT_FALSE(db.label_query.Active());
  EXPECT_FALSE(second.Active());
  EXPECT_TRUE(other.Active());
  EXPECT_TRUE(db.connection_transaction.Active());

  // Opens the label query again, so that at the detach each of the two transactions has an open
  // query to close.
  OpenLabelQuery(db.read_transaction, db.label_query, u"THREE_ROWS", u"");
  DisconnectDatabase(db.connection);
  EXPECT_FALSE(db.label_query.Active());
  EXPECT_FALSE(other.Active());
  EXPECT_FALSE(db.connection_transaction.Active());
}

}  // namespace
