#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/client_library.h"
#include "db/connect_to_database.h"
#include "db/database.h"
#include "db/open_label_query.h"
#include "db/query.h"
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

/// The label job's database members, made as the job makes them.
struct DatabaseMembers {
  explicit DatabaseMembers(const CodePage& code_page = CodePage::ForNumber(1250))
      : connection(library, code_page),
        connection_transaction(connection.AddTransaction()),
        read_transaction(connection.AddTransaction()),
        label_query(read_transaction.AddQuery(u"IBQuery1")) {}

  /// ConnectToDatabase with the test server's host; false when refused, with
  /// the refusal kept.
  bool Connect(const std::string& path, const std::u16string& login,
               const std::u16string& password, const std::u16string& role = u"");
  /// Connect as SYSDBA; fails the test when refused.
  void ConnectAsSysdba(const std::string& path);

  ClientLibrary library;
  Database connection;
  Transaction& connection_transaction;
  Transaction& read_transaction;
  Query& label_query;
  std::optional<AttachRefusal> refusal;  // of the last Connect
};

/// The label data query on the fixture databases.
class QueryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureFixtureDatabases(); }
  const std::string& Dialect3() { return EnsureFixtureDatabases().dialect3; }
  const std::string& Dialect1() { return EnsureFixtureDatabases().dialect1; }

  // Connected as SYSDBA to the dialect-3 database, with `code` opened.
  void Open(const std::u16string& code, const std::u16string& package = u"") {
    db_.ConnectAsSysdba(Dialect3());
    OpenLabelQuery(db_.read_transaction, q(), code, package);
  }
  Query& q() { return db_.label_query; }
  int F(const char16_t* name) { return q().FieldByName(name); }

  DatabaseMembers db_;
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
