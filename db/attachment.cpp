#include "db/attachment.h"

#include <climits>

#include "db/attach_request.h"
#include "db/client_functions.h"
#include "db/database_error.h"
#include "db/firebird4_types.h"
#include "db/info_reply.h"
#include "db/status_vector.h"
#include "platform/termination.h"

namespace {

constexpr size_t kInfoReplyBytes = 512;

}  // namespace

Attachment::Attachment(const ClientLibrary& library, const CodePage& code_page)
    : library_(library), code_page_(code_page) {}

Attachment::~Attachment() {
  try {
    Detach();
  } catch (...) {
    // Destruction cannot report; Detach() already dropped the handle.
  }
}

void Attachment::Attach(const std::u16string& name, const std::vector<std::u16string>& params) {
  // The parameter list's items, then the binding that has a Firebird 4 server
  // give its wide types in the forms every client library reads.
  const std::string request = BuildAttachRequest(params, code_page_) + LegacyTypeBindingItem();
  const std::string encoded_name = code_page_.Encode(name);
  if (encoded_name.size() > SHRT_MAX) throw ClientError(u"Database name is too long");

  const ClientFunctions& api = library_.Functions();
  StatusVector status;
  ClientHandle handle{};
  api.isc_attach_database(status.Get(), static_cast<short>(encoded_name.size()),
                          encoded_name.data(), &handle, static_cast<short>(request.size()),
                          request.data());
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

void Attachment::Detach() {
  if (!Attached()) return;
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
