#pragma once

#include <deque>
#include <string>
#include <vector>

#include "db/attachment.h"
#include "db/client_library.h"
#include "db/transaction.h"
#include "text/code_page.h"

/// The one connection to the database server (`IBDatabaseMERO`): the name and
/// parameter list of the database to attach, its attachment, and the
/// transactions made on it, which it owns. Closing it, or destroying it,
/// closes every query of its transactions, ends every active transaction by
/// commit and detaches; the destructor swallows errors, Close() reports them.
/// It must not outlive the client library.
class Database {
 public:
  Database(const ClientLibrary& library, const CodePage& code_page);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  /// A new transaction on this connection, inactive, which lives as long as
  /// the connection does.
  Transaction& AddTransaction();

  /// Host, ":" and path: the client library's name of a database on a server.
  const std::u16string& DatabaseName() const { return database_name_; }
  void SetDatabaseName(std::u16string name) { database_name_ = std::move(name); }

  /// The parameter list: lines of a name, "=" and a value, which become the
  /// attach request.
  std::vector<std::u16string>& Params() { return params_; }

  /// 3 at first; lowered by an attach to the database's own dialect.
  int SqlDialect() const { return attachment_.SqlDialect(); }

  bool Connected() const { return attachment_.Attached(); }

  /// Attaches. Throws ClientError when already attached ("Cannot perform
  /// operation -- DB is currently open"), when the name is empty ("Database name
  /// is missing") or a parameter cannot travel; ServerError when the server
  /// refuses. A failed attach leaves the connection detached.
  void Open();

  /// Detaches (the job's DisconnectDatabase): closes every query of the
  /// connection, ends every active transaction by commit in forced mode, then
  /// detaches. When the detach fails the handle is dropped all the same and the
  /// ServerError is raised. Does nothing when not attached.
  void Close();

 private:
  std::u16string database_name_;
  std::vector<std::u16string> params_;
  Attachment attachment_;
  // After the attachment they use; a deque, so a transaction never moves once made.
  std::deque<Transaction> transactions_;
};
