#pragma once

#include <vector>

#include "db/client_library.h"

class Database;
class Query;

/// A transaction on one connection (`IBTransactionMERO`, `IBTR1`), started with
/// an empty parameter block: the server's default read-write snapshot that
/// waits on lock conflicts. Owns the transaction handle; its default action is
/// commit, so a transaction still active when it is destroyed or its connection
/// detaches is committed (rolled back when the commit fails, errors swallowed).
/// Must be destroyed before its connection; queries bound to it before it.
class Transaction {
 public:
  /// A transaction with no database.
  Transaction();
  explicit Transaction(Database& database);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool Active() const { return handle_ != ClientHandle{}; }

  /// Begins the transaction. Throws ClientError "Transaction is active", "No
  /// databases are listed in transaction component" or "Cannot perform
  /// operation -- DB is not open"; ServerError when the server refuses.
  void StartTransaction();

  /// When active: closes the queries bound to it, then rolls back (ServerError
  /// when the server refuses; the transaction then stays active). Otherwise
  /// does nothing.
  void MakeInactive();

  /// Ends an active transaction by its default action, commit, in forced mode:
  /// a failed commit is followed by a rollback, the handle is dropped either
  /// way, and nothing is raised.
  void EndByDefaultAction() noexcept;

  // For the queries bound to this transaction.
  ClientHandle* Handle() { return &handle_; }

 private:
  friend class Database;
  friend class Query;
  void Register(Query* query);
  void Unregister(Query* query);
  void CloseQueries();

  Database* database_ = nullptr;
  ClientHandle handle_{};
  std::vector<Query*> queries_;
};
