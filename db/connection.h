#pragma once

#include <string>

#include "db/attach_request.h"
#include "db/client_library.h"
#include "text/code_page.h"

/// The connection to one database on a server: owns the client library's
/// attachment handle from the attach in its constructor to the detach in its
/// destructor, and knows what the attach told of the database (its SQL
/// dialect, its on-disk structure). Every 8-bit text it sends or receives
/// goes through `code_page`, the ANSI code page: the connection's character
/// set is NONE. Transactions and statements on it hold a reference and must
/// end before it; it must not outlive the client library or the code page.
class Connection {
 public:
  /// Attaches to `database_name` (host, ":" and path) as `request` says, with
  /// the binding that has a Firebird 4 server give its wide types in the forms
  /// every client library reads, then asks the database for its dialect and
  /// on-disk structure. Throws ClientError when a value or the name cannot
  /// travel, ServerError when the server refuses.
  Connection(const ClientLibrary& library, const CodePage& code_page,
             const std::u16string& database_name, const AttachRequest& request);
  /// Detaches unless Close has; errors are swallowed.
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  /// Detaches. When the detach fails the handle is dropped all the same and
  /// the ServerError is raised. Does nothing the second time.
  void Close();

  /// 3, or the database's own dialect when that is lower.
  int SqlDialect() const { return sql_dialect_; }
  /// The major on-disk structure version of the database (12 for Firebird 3,
  /// 13 for Firebird 4 and 5), 0 when the server did not tell.
  int OdsVersion() const { return ods_version_; }

  const ClientLibrary& Library() const { return library_; }
  const CodePage& TextCodePage() const { return code_page_; }
  ClientHandle* Handle() { return &handle_; }

 private:
  const ClientLibrary& library_;
  const CodePage& code_page_;
  int sql_dialect_ = 3;
  int ods_version_ = 0;
  ClientHandle handle_{};
};
