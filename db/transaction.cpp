#include "db/transaction.h"

#include <vector>

#include "db/client_functions.h"
#include "db/database.h"
#include "db/database_error.h"
#include "db/query.h"
#include "db/status_vector.h"

Transaction::Transaction() = default;

Transaction::Transaction(Database& database) : database_(&database) {
  database.Register(this);
}

Transaction::~Transaction() {
  EndByDefaultAction();
  if (database_ != nullptr) database_->Unregister(this);
}

void Transaction::StartTransaction() {
  if (Active()) throw ClientError(u"Transaction is active");
  if (database_ == nullptr) throw ClientError(u"No databases are listed in transaction component");
  if (!database_->Connected()) throw ClientError(u"Cannot perform operation -- DB is not open");

  const ClientFunctions& api = database_->Library().Functions();
  // An empty parameter block: the server's default transaction.
  TransactionElement element{database_->Handle(), 0, nullptr};
  StatusVector status;
  ClientHandle handle{};
  api.isc_start_multiple(status.Get(), &handle, 1, &element);
  if (status.Failed()) throw MakeServerError(api, database_->TextCodePage(), status);
  handle_ = handle;
}

void Transaction::MakeInactive() {
  if (!Active()) return;
  CloseQueries();
  const ClientFunctions& api = database_->Library().Functions();
  StatusVector status;
  api.isc_rollback_transaction(status.Get(), &handle_);
  if (status.Failed()) throw MakeServerError(api, database_->TextCodePage(), status);
  handle_ = {};
}

void Transaction::EndByDefaultAction() noexcept {
  if (!Active()) return;
  CloseQueries();
  const ClientFunctions& api = database_->Library().Functions();
  StatusVector status;
  api.isc_commit_transaction(status.Get(), &handle_);
  if (status.Failed()) {
    StatusVector ignored;
    api.isc_rollback_transaction(ignored.Get(), &handle_);
  }
  handle_ = {};
}

void Transaction::CloseQueries() {
  for (Query* query : queries_) query->Close();
}

void Transaction::Register(Query* query) { queries_.push_back(query); }

void Transaction::Unregister(Query* query) { std::erase(queries_, query); }
