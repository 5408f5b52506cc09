#include "db/connection.h"

#include <climits>

#include "db/database_error.h"
#include "db/private/client_api.h"
#include "db/private/firebird4_types.h"
#include "db/private/info_reply.h"
#include "db/private/status_vector.h"
#include "platform/termination.h"

namespace {

constexpr size_t kInfoReplyBytes = 512;

}  // namespace

Connection::Connection(const ClientLibrary& library, const CodePage& code_page,
                       const std::u16string& database_name, const AttachRequest& request)
    : library_(library), code_page_(code_page) {
  const std::string request_bytes =
      AttachRequestBytes(request, code_page_) + LegacyTypeBindingItem();
  const std::string name = code_page_.Encode(database_name);
  if (name.size() > SHRT_MAX) throw ClientError(u"Database name is too long");

  const ClientFunctions& api = library_.Functions();
  StatusVector status;
  api.isc_attach_database(status.Get(), static_cast<short>(name.size()), name.data(), &handle_,
                          static_cast<short>(request_bytes.size()), request_bytes.data());
  // The client has just put its own SIGINT and SIGTERM handlers in place of the program's.
  ReinstallTerminationHandlers();
  if (status.Failed()) {
    handle_ = {};
    throw MakeServerError(api, code_page_, status);
  }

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

Connection::~Connection() {
  try {
    Close();
  } catch (...) {
    // Destruction cannot report; Close() already dropped the handle.
  }
}

void Connection::Close() {
  if (handle_ == ClientHandle{}) return;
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
    throw error;
  }
  handle_ = {};
}
