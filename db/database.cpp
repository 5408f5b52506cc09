#include "db/database.h"

#include <climits>
#include <vector>

#include "db/attach_request.h"
#include "db/client_functions.h"
#include "db/database_error.h"
#include "db/firebird4_types.h"
#include "db/info_reply.h"
#include "db/query.h"
#include "db/status_vector.h"
#include "db/transaction.h"
#include "platform/termination.h"

namespace {

constexpr size_t kInfoReplyBytes = 512;

}  // namespace

Database::Database(const ClientLibrary& library, const CodePage& code_page)
    : library_(library), code_page_(code_page) {}

Database::~Database() {
  try {
    Close();
  } catch (...) {
    // Destruction cannot report; Close() already left the connection detached.
  }
}

void Database::Open() {
  if (Connected()) throw ClientError(u"Cannot perform operation -- DB is currently open");
  if (database_name_.empty()) throw ClientError(u"Database name is missing");

  // The parameter list's items, then the binding that has a Firebird 4 server
  // give its wide types in the forms every client library reads.
  const std::string request = BuildAttachRequest(params_, code_page_) + LegacyTypeBindingItem();
  const std::string name = code_page_.Encode(database_name_);
  if (name.size() > SHRT_MAX) throw ClientError(u"Database name is too long");

  const ClientFunctions& api = library_.Functions();
  StatusVector status;
  ClientHandle handle{};
  api.isc_attach_database(status.Get(), static_cast<short>(name.size()), name.data(), &handle,
                          static_cast<short>(request.size()), request.data());
  // The client has just put its own SIGINT and SIGTERM handlers in place of the program's.
  ReinstallTerminationHandlers();
  if (status.Failed()) throw MakeServerError(api, code_page_, status);
  handle_ = handle;

  // The dialect, and the on-disk structure, whose version tells a server that
  // has Firebird 4's types.
  const ISC_SCHAR items[] = {isc_info_db_sql_dialect, isc_info_ods_version};
  ISC_SCHAR reply[kInfoReplyBytes] = {};
  StatusVector info_status;
  api.isc_database_info(info_status.Get(), &handle_, static_cast<short>(sizeof items), items,
                        static_cast<short>(sizeof reply), reply);
  if (info_status.Failed()) {
    ServerError error = MakeServerError(api, code_page_, info_status);
    StatusVector ignored;
    api.isc_detach_database(ignored.Get(), &handle_);
    handle_ = {};
    throw error;
  }
  // A server too old to know the item answers without it: such a server
  // speaks dialect 1 only.
  const int dialect =
      static_cast<int>(InfoReplyInteger(api, reply, isc_info_db_sql_dialect).value_or(1));
  if (dialect < sql_dialect_) sql_dialect_ = dialect;
  ods_version_ = static_cast<int>(
      FindInfoReplyInteger(api, reply, sizeof reply, isc_info_ods_version).value_or(0));
}

void Database::Close() {
  if (!Connected()) return;
  for (Query* query : queries_) query->Close();
  for (Transaction* transaction : transactions_) transaction->EndByDefaultAction();

  const ClientFunctions& api = library_.Functions();
  StatusVector status;
  api.isc_detach_database(status.Get(), &handle_);
  if (status.Failed()) {
    ServerError error = MakeServerError(api, code_page_, status);
    // Closed by force: one more try whose outcome does not matter, and the
    // handle is given up either way.
    StatusVector ignored;
    api.isc_detach_database(ignored.Get(), &handle_);
    handle_ = {};
    ods_version_ = 0;
    throw error;
  }
  handle_ = {};
  ods_version_ = 0;
}

void Database::Register(Transaction* transaction) { transactions_.push_back(transaction); }
void Database::Unregister(Transaction* transaction) { std::erase(transactions_, transaction); }
void Database::Register(Query* query) { queries_.push_back(query); }
void Database::Unregister(Query* query) { std::erase(queries_, query); }
