#include "db/transaction.h"

#include <utility>

#include "db/client_functions.h"
#include "db/database_error.h"
#include "db/status_vector.h"

Transaction::Transaction(Attachment& attachment) : attachment_(attachment) {}

Transaction::~Transaction() { EndByDefaultAction(); }

Query& Transaction::AddQuery(std::u16string name) {
  return queries_.emplace_back(attachment_, handle_, std::move(name));
}

void Transaction::StartTransaction() {
  if (Active()) throw ClientError(u"Transaction is active");
  if (!attachment_.Attached()) throw ClientError(u"Cannot perform operation -- DB is not open");

  const ClientFunctions& api = attachment_.Library().Functions();
  // An empty parameter block: the server's default transaction.
  TransactionElement element{attachment_.Handle(), 0, nullptr};
  StatusVector status;
  ClientHandle handle{};
  api.isc_start_multiple(status.Get(), &handle, 1, &element);
  if (status.Failed()) throw MakeServerError(api, attachment_.TextCodePage(), status);
  handle_ = handle;
}

void Transaction::MakeInactive() {
  if (!Active()) return;
  CloseQueries();
  const ClientFunctions& api = attachment_.Library().Functions();
  StatusVector status;
  api.isc_rollback_transaction(status.Get(), &handle_);
  if (status.Failed()) throw MakeServerError(api, attachment_.TextCodePage(), status);
  handle_ = {};
}

void Transaction::CloseQueries() noexcept {
  for (Query& query : queries_) query.Close();
}

void Transaction::EndByDefaultAction() noexcept {
  if (!Active()) return;
  CloseQueries();
  const ClientFunctions& api = attachment_.Library().Functions();
  StatusVector status;
  api.isc_commit_transaction(status.Get(), &handle_);
  if (status.Failed()) {
    StatusVector ignored;
    api.isc_rollback_transaction(ignored.Get(), &handle_);
  }
  handle_ = {};
}
