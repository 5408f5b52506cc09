#pragma once

#include <string>
#include <vector>

#include "db/client_library.h"
#include "text/code_page.h"

class Query;
class Transaction;

/// The one connection to the database server (`IBDatabaseMERO`). Owns the
/// attachment handle: the destructor detaches an attached connection (after
/// closing its queries and committing its transactions) and swallows errors;
/// Close() reports them. Transactions and queries made on it register
/// themselves and must be destroyed before it; it must not outlive the client
/// library. Every 8-bit text it sends or receives goes through `code_page`.
class Database {
 public:
  Database(const ClientLibrary& library, const CodePage& code_page);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  /// Host, ":" and path: the client library's name of a database on a server.
  const std::u16string& DatabaseName() const { return database_name_; }
  void SetDatabaseName(std::u16string name) { database_name_ = std::move(name); }

  /// The parameter list: lines of a name, "=" and a value, which become the
  /// attach request.
  std::vector<std::u16string>& Params() { return params_; }

  /// 3 at first; lowered by an attach to the database's own dialect.
  int SqlDialect() const { return sql_dialect_; }

  bool Connected() const { return handle_ != ClientHandle{}; }

  /// The major on-disk structure version of the attached database (12 for
  /// Firebird 3, 13 for Firebird 4 and 5), 0 when detached or not told.
  int OdsVersion() const { return ods_version_; }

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

  // For the transactions and queries of this connection.
  const ClientLibrary& Library() const { return library_; }
  const CodePage& TextCodePage() const { return code_page_; }
  ClientHandle* Handle() { return &handle_; }

 private:
  friend class Transaction;
  friend class Query;
  void Register(Transaction* transaction);
  void Unregister(Transaction* transaction);
  void Register(Query* query);
  void Unregister(Query* query);

  const ClientLibrary& library_;
  const CodePage& code_page_;
  std::u16string database_name_;
  std::vector<std::u16string> params_;
  int sql_dialect_ = 3;
  int ods_version_ = 0;
  ClientHandle handle_{};
  std::vector<Transaction*> transactions_;
  std::vector<Query*> queries_;
};
