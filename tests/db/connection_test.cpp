// The connection and its transactions against the test server: the user and
// role the server sees, refused attaches, the dialect, and that a
// transaction ends by commit.
#include "db/connection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "db/database_error.h"
#include "db/label_cursor.h"
#include "db/transaction.h"
#include "tests/db/db_fixture.h"
#include "tests/test_support.h"
#include "text/utf.h"

namespace {

// Creates the databases before the first test; the accessors ask EnsureFixtureDatabases for the
// paths again, so the fixture keeps no copy of them.
class ConnectionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureFixtureDatabases(); }
  const std::string& Dialect3() { return EnsureFixtureDatabases().dialect3; }
  const std::string& Dialect1() { return EnsureFixtureDatabases().dialect1; }
};

// The tags in MARKS, read by a second connection.
std::vector<int32_t> Marks(const std::string& path) {
  // Firebird shows a transaction no uncommitted rows of another one, so a tag found through this
  // separate session proves that its writer has committed.
  TestSession reader(path);
  LabelCursor marks(reader.connection, reader.transaction, LabelSource(u"MARKS"), u"");
  std::vector<int32_t> tags;
  // The cursor stands on the first row once it is constructed, so AtEnd is asked before Next; an
  // empty table gives an empty list.
  for (; !marks.AtEnd(); marks.Next()) tags.push_back(marks.AsInteger(0));
  return tags;
}

bool Contains(const std::vector<int32_t>& tags, int32_t tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Keeps the tags of different test processes apart in a table whose rows stay: process 1234 with k
// = 2 gives 12342. k has to stay within 0 to 9, or the tags of neighbouring process numbers would
// meet.
int32_t UniqueTag(int k) { return static_cast<int32_t>(getpid()) * 10 + k; }

TEST_F(ConnectionTest, TheServerSeesTheUserAndTheRoleAsked) {
  const std::u16string sysdba_password = FromUtf8(TestServer::Password());
  const struct {
    AttachRequest request;
    std::u16string server_user, server_role;
  } cases[] = {
      {{u"SYSDBA", sysdba_password, u""}, u"SYSDBA", u"NONE"},
      // The server takes user names in any letter case.
      {{u"sysdba", sysdba_password, u"ADMINISTRATOR"}, u"SYSDBA", u"ADMINISTRATOR"},
      {{kOtherUser, kOtherPassword, u"ADMINISTRATOR"}, u"ETYK_USER", u"ADMINISTRATOR"},
      {{kOtherUser, kOtherPassword, u"MAGAZYN"}, u"ETYK_USER", u"MAGAZYN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.request.user) + " " +
                 ::testing::PrintToString(c.request.role));
    TestSession session(Dialect3(), CodePage::ForNumber(1250), c.request);
    LabelCursor who(session.connection, session.transaction, LabelSource(u"WHO_AM_I"), u"");
    EXPECT_EQ(who.AsString(who.FieldByName(u"U")), c.server_user);
    EXPECT_EQ(who.AsString(who.FieldByName(u"R")), c.server_role);
  }
}

// Three kinds of refusal: wrong credentials and a database that cannot be opened come back as the
// server's error, while a value past its limit has a message of its own.
TEST_F(ConnectionTest, RefusedAttachesRaiseTheServersErrorOrTheLimitOfAValue) {
  ClientLibrary library;
  const CodePage& page = CodePage::ForNumber(1250);
  try {
    Connection connection(library, page, DatabaseName(Dialect3()), {u"SYSDBA", u"wrong", u""});
    FAIL() << "attached with a wrong password";
  } catch (const ServerError& error) {
    // The server's text without its final period.
    EXPECT_EQ(error.Message(),
              u"Your user name and password are not defined. Ask your database administrator to "
              u"set up a Firebird login");
    EXPECT_EQ(error.ErrorCode(), 335544472);  // isc_login
    EXPECT_EQ(error.SqlCode(), -902);
  }
  // The empty path leaves a database name without a file; it must end in the server's error as
  // well, not in an attach to something else.
  for (const std::string& path : {Dialect3() + ".missing", std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(Connection(library, page, DatabaseName(path), Sysdba()), ServerError);
  }
  // 256 characters are 256 bytes in the code page, one more than an item of the request can hold.
  EXPECT_EQ(MessageOf([&] {
              Connection(library, page, DatabaseName(Dialect3()),
                         {u"SYSDBA", std::u16string(256, u'p'), u""});
            }),
            u"The value of password is 256 bytes long; an attach request carries at most 255 "
            u"bytes per item");
}

TEST_F(ConnectionTest, TheDialectIsTheDatabasesWhenLower) {
  // The temporary session lives until the end of the full expression, so the dialect is read while
  // the connection is still attached.
  EXPECT_EQ(TestSession(Dialect3()).connection.SqlDialect(), 3);
  EXPECT_EQ(TestSession(Dialect1()).connection.SqlDialect(), 1);
}

// What a selectable procedure writes stays: its transaction ends by commit,
// by name or when it is destroyed still active.
TEST_F(ConnectionTest, ATransactionEndsByCommit) {
  const int32_t ended = UniqueTag(1);
  const int32_t destroyed = UniqueTag(2);
  {
    TestSession session(Dialect3());
    {
      // The inner block destroys the cursor before the transaction is ended by name below.
      LabelCursor mark(session.connection, session.transaction, LabelSource(u"P_DANE_MARK"),
                       FromUtf8(std::to_string(ended)));
    }
    session.transaction.CommitOrRollBack();
    EXPECT_FALSE(session.transaction.Active());
    session.transaction.CommitOrRollBack();  // ended already: nothing happens
    session.connection.Close();
    // Closing a second time must do nothing and raise nothing.
    session.connection.Close();
  }
  {
    // Nothing is ended by hand here: at the end of the block the cursor goes first and the session
    // after it, in reverse order of declaration, and the session's transaction must commit on its
    // way out.
    TestSession session(Dialect3());
    LabelCursor mark(session.connection, session.transaction, LabelSource(u"P_DANE_MARK"),
                     FromUtf8(std::to_string(destroyed)));
  }
  // Read once both writing sessions are gone, so the tags can come only from committed work.
  const std::vector<int32_t> tags = Marks(Dialect3());
  EXPECT_TRUE(Contains(tags, ended));
  EXPECT_TRUE(Contains(tags, destroyed));
}

}  // namespace
