#pragma once

#include "db/client_library.h"
#include "db/connection.h"

/// A transaction on a connection, begun in its constructor with an empty
/// parameter block (the server's default read-write snapshot that waits on
/// lock conflicts), and owning its handle until it ends. It ends by commit,
/// whether the job went well or not, so that what a selectable procedure
/// wrote stays: explicitly, or when it is destroyed still active.
/// Statements that run in it must end before it; it must end before its
/// connection.
class Transaction {
 public:
  /// Begins. Throws ServerError when the server refuses.
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  /// Commits, and rolls back when the commit fails; raises nothing, and the
  /// transaction has ended either way. Does nothing the second time.
  void CommitOrRollBack() noexcept;

  bool Active() const { return handle_ != ClientHandle{}; }
  ClientHandle* Handle() { return &handle_; }

 private:
  Connection& connection_;
  ClientHandle handle_{};
};
