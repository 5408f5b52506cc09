/*
 * Starts a transaction on construction and ends it once, by commit or else by rollback, with the
 * handle doubling as the active flag.
 */
#include "db/transaction.h"

#include "db/database_error.h"
#include "db/private/client_api.h"
#include "db/private/status_vector.h"

Transaction::Transaction(Connection& connection) : connection_(connection) {
  const ClientFunctions& api = connection_.Library().Functions();
  // An empty parameter block: the server's default transaction.
  TransactionElement element{connection_.Handle(), 0, nullptr};
  StatusVector status;
  api.isc_start_multiple(status.Get(), &handle_, 1, &element);
  if (status.Failed()) {
    // No destructor runs after this throw, so nothing tries to commit a transaction that never
    // began.
    handle_ = {};
    throw MakeServerError(api, connection_.TextCodePage(), status);
  }
}

Transaction::~Transaction() { CommitOrRollBack(); }

void Transaction::CommitOrRollBack() noexcept {
  if (!Active()) return;
  const ClientFunctions& api = connection_.Library().Functions();
  StatusVector status;
  api.isc_commit_transaction(status.Get(), &handle_);
  if (status.Failed()) {
    StatusVector ignored;
    api.isc_rollback_transaction(ignored.Get(), &handle_);
  }
  // Cleared even when both calls fail, so the destructor finds nothing left to end.
  handle_ = {};
}
