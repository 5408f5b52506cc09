#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/client_library.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "platform/code_page.h"
#include "platform/user_interface.h"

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

/// A user interface that records the message boxes shown.
class RecordingUserInterface : public UserInterface {
 public:
  void RunMessageLoop(const std::function<void()>& on_show) override { on_show(); }
  void CloseMainWindow() override {}
  void ShowMessage(const std::u16string& caption, const std::u16string& text) override {
    messages.emplace_back(caption, text);
  }
  void ShowError(const std::u16string& caption, const std::u16string& text) override {
    errors.emplace_back(caption, text);
  }
  void SetBusyCursor(bool) override {}

  std::vector<std::pair<std::u16string, std::u16string>> messages;
  std::vector<std::pair<std::u16string, std::u16string>> errors;
};

/// The main window's database members, in the order they must be created.
struct DatabaseMembers {
  explicit DatabaseMembers(const CodePage& code_page = CodePage::ForNumber(1250))
      : IBDatabaseMERO(library, code_page),
        IBTransactionMERO(IBDatabaseMERO),
        IBTR1(IBDatabaseMERO),
        IBQuery1(IBDatabaseMERO, IBTR1, u"IBQuery1") {}

  /// ConnectToDatabase with the test server's host.
  bool Connect(const std::string& path, const std::u16string& login,
               const std::u16string& password, const std::u16string& role = u"");
  /// Connect as SYSDBA; fails the test when refused.
  void ConnectAsSysdba(const std::string& path);

  ClientLibrary library;
  Database IBDatabaseMERO;
  Transaction IBTransactionMERO;
  Transaction IBTR1;
  Query IBQuery1;
  RecordingUserInterface ui;
};
