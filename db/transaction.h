#pragma once

#include <deque>
#include <string>

#include "db/attachment.h"
#include "db/client_handle.h"
#include "db/query.h"

/// A transaction on one attachment (`IBTransactionMERO`, `IBTR1`), started
/// with an empty parameter block: the server's default read-write snapshot
/// that waits on lock conflicts. Owns the transaction handle and the queries
/// that run in it, which live as long as it does. Its default action is
/// commit: a transaction still active when it is destroyed or its connection
/// detaches is committed (rolled back when the commit fails, errors
/// swallowed), its queries closed first. Must end before its attachment.
class Transaction {
 public:
  explicit Transaction(Attachment& attachment);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  /// A new query that runs in this transaction; `name` prefixes its own error
  /// texts ("IBQuery1: Field 'X' not found").
  Query& AddQuery(std::u16string name);

  bool Active() const { return handle_ != ClientHandle{}; }

  /// Begins the transaction. Throws ClientError "Transaction is active" or
  /// "Cannot perform operation -- DB is not open"; ServerError when the server
  /// refuses.
  void StartTransaction();

  /// When active: closes its queries, then rolls back (ServerError when the
  /// server refuses; the transaction then stays active). Otherwise does
  /// nothing.
  void MakeInactive();

  /// Closes every query of this transaction.
  void CloseQueries() noexcept;

  /// Ends an active transaction by its default action, commit, in forced mode:
  /// its queries are closed, a failed commit is followed by a rollback, the
  /// handle is dropped either way, and nothing is raised.
  void EndByDefaultAction() noexcept;

 private:
  Attachment& attachment_;
  ClientHandle handle_{};
  std::deque<Query> queries_;  // a deque: a query never moves once made
};
