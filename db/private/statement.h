#pragma once

// Private to the data layer: a prepared select statement and its server cursor.

#include <string>

#include "db/connection.h"
#include "db/private/client_api.h"
#include "db/private/sql_descriptor.h"
#include "db/private/status_vector.h"
#include "db/transaction.h"

/// A select statement prepared in the connection's dialect inside a
/// transaction, with the descriptions of its parameters and its columns.
/// Owns the statement handle, which it frees (DSQL_drop) when destroyed, and
/// the server cursor between Execute and the end of the data. Must end before
/// its transaction and its connection.
class Statement {
 public:
  /// Prepares `text` (sent in the connection's code page) and describes its
  /// parameters and columns. Throws ServerError when the server refuses, and
  /// ClientError "<query_name>: Statement does not return rows" for a
  /// statement other than a select; nothing is then left on the server.
  Statement(Connection& connection, Transaction& transaction, const std::u16string& text,
            std::u16string_view query_name);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  /// The parameters' and the columns' descriptions. A column's type, length
  /// and buffers may be changed before Execute, as the fetch is to give them.
  SqlDescriptor& Input() { return input_; }
  SqlDescriptor& Output() { return output_; }

  /// The statement's text as prepared, in the connection's code page.
  const std::string& Text() const { return text_; }
  unsigned short Dialect() const { return dialect_; }
  ClientHandle& Handle() { return handle_; }

  /// Runs the statement with the input descriptor's values; opens the cursor.
  void Execute();
  /// Fetches the next row into the output descriptor's buffers: true for a
  /// row, false at the end of the data, where the cursor is closed. A failed
  /// fetch closes the cursor and raises its ServerError; a fetch on a closed
  /// cursor gives false.
  bool Fetch();
  /// Closes the cursor, as at the end of the data; no later row is fetched.
  void CloseCursor() noexcept;

  [[noreturn]] void Raise(const StatusVector& status) const;
  const ClientFunctions& Api() const { return api_; }

 private:
  // Describes the parameters (isc_dsql_describe_bind) or the columns
  // (isc_dsql_describe) into `descriptor`, which is made larger and described
  // again when it has too little room for them all.
  void Describe(decltype(ClientFunctions::isc_dsql_describe) describe, SqlDescriptor& descriptor);

  Connection& connection_;
  Transaction& transaction_;
  const ClientFunctions& api_;
  const unsigned short dialect_;
  ClientHandle handle_{};
  SqlDescriptor input_{1};
  SqlDescriptor output_{32};
  std::string text_;
  bool cursor_open_ = false;
};
