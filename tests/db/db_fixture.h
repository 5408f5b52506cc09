#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/client_library.h"
#include "db/connection.h"
#include "db/label_cursor.h"
#include "db/transaction.h"
#include "text/code_page.h"
#include "text/failure.h"

/// The fixture databases on the test server, built once per server run (the
/// first test process to get the lock builds them, the others reuse them).
struct FixtureDatabases {
  std::string dialect3;  // server-side paths
  std::string dialect1;
};
const FixtureDatabases& EnsureFixtureDatabases();

/// The user other than SYSDBA, granted the roles ADMINISTRATOR and MAGAZYN.
inline constexpr char16_t kOtherUser[] = u"ETYK_USER";
inline constexpr char16_t kOtherPassword[] = u"etyk_pw";

/// SYSDBA with the test server's password, without a role.
AttachRequest Sysdba();
/// The test server's name of a database: its host, ":" and `path`.
std::u16string DatabaseName(const std::string& path);

/// A connection to a database of the test server, with a transaction for the
/// label query, as the job makes them.
struct TestSession {
  explicit TestSession(const std::string& path,
                       const CodePage& code_page = CodePage::ForNumber(1250),
                       const AttachRequest& request = Sysdba())
      : connection(library, code_page, DatabaseName(path), request), transaction(connection) {}

  ClientLibrary library;
  Connection connection;
  Transaction transaction;
};

/// The label data query on the fixture databases.
class QueryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureFixtureDatabases(); }
  const std::string& Dialect3() { return EnsureFixtureDatabases().dialect3; }
  const std::string& Dialect1() { return EnsureFixtureDatabases().dialect1; }

  // A new session on `path` (the dialect-3 database unless given), with
  // `code` opened.
  void Open(const std::u16string& code, const std::u16string& package = u"",
            const std::string& path = "") {
    cursor_.reset();
    session_.reset();
    session_.emplace(path.empty() ? Dialect3() : path);
    cursor_.emplace(session_->connection, session_->transaction, LabelSource(code), package);
  }
  LabelCursor& q() { return *cursor_; }
  int F(const char16_t* name) { return q().FieldByName(name); }

  // The cursor ends before its session.
  std::optional<TestSession> session_;
  std::optional<LabelCursor> cursor_;
};

/// The message of the Failure that `action` throws.
template <class Action>
std::u16string MessageOf(const Action& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Message();
  }
  return u"(no failure)";
}
