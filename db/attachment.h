#pragma once

#include <string>
#include <vector>

#include "db/client_handle.h"
#include "db/client_library.h"
#include "text/code_page.h"

/// The attachment to one database on a server: owns the client library's
/// attachment handle and knows what the attach told of the database (its SQL
/// dialect, its on-disk structure). The destructor detaches and swallows
/// errors; Detach() reports them. Transactions and statements on it hold a
/// reference and must end before it; it must not outlive the client library.
/// Every 8-bit text it sends or receives goes through `code_page`.
class Attachment {
 public:
  Attachment(const ClientLibrary& library, const CodePage& code_page);
  ~Attachment();
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  bool Attached() const { return handle_ != ClientHandle{}; }

  /// Attaches to `name` (host, ":" and path) with the attach request built
  /// from `params`, then asks the database for its dialect and on-disk
  /// structure. Throws ClientError when a parameter or the name cannot travel,
  /// ServerError when the server refuses; the attachment then stays detached.
  /// Must not be attached already.
  void Attach(const std::u16string& name, const std::vector<std::u16string>& params);

  /// Detaches. When the detach fails the handle is dropped all the same and
  /// the ServerError is raised. Does nothing when not attached.
  void Detach();

  /// 3 at first; lowered by an attach to the database's own dialect, never
  /// raised again.
  int SqlDialect() const { return sql_dialect_; }

  /// The major on-disk structure version of the attached database (12 for
  /// Firebird 3, 13 for Firebird 4 and 5), 0 when detached or not told.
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
