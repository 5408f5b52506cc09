/*
 * Runs one select through the client library's DSQL calls. The constructor allocates, prepares and
 * describes the statement; Execute then opens a cursor, which Fetch reads until it ends and
 * CloseCursor releases. The flag cursor_open_ links these three, and the prepared handle outlives
 * the cursor until destruction. A failed call is reported in its status vector, which Raise turns
 * into an exception.
 */
#include "db/private/statement.h"

#include "db/database_error.h"
#include "db/private/info_reply.h"

namespace {

// isc_dsql_fetch returns this when no row is left; it is a result, not an error.
constexpr ISC_STATUS kEndOfData = 100;

}  // namespace

Statement::Statement(Connection& connection, Transaction& transaction, const std::u16string& text,
                     std::u16string_view query_name)
    : connection_(connection),
      transaction_(transaction),
      api_(connection.Library().Functions()),
      dialect_(static_cast<unsigned short>(connection.SqlDialect())),
      text_(connection.TextCodePage().Encode(text)) {
  StatusVector status;
  api_.isc_dsql_alloc_statement2(status.Get(), connection_.Handle(), &handle_);
  if (status.Failed()) {
    handle_ = {};
    Raise(status);
  }
  // A constructor that throws gets no destructor call, so the handle allocated above has to be
  // dropped here.
  try {
    // Length 0 tells the library that the text ends with a null character.
    api_.isc_dsql_prepare(status.Get(), transaction_.Handle(), &handle_, 0, text_.c_str(), dialect_,
                          nullptr);
    if (status.Failed()) Raise(status);

    const ISC_SCHAR type_item = isc_info_sql_stmt_type;
    ISC_SCHAR type_reply[16] = {};
    api_.isc_dsql_sql_info(status.Get(), &handle_, 1, &type_item,
                           static_cast<short>(sizeof type_reply), type_reply);
    if (status.Failed()) Raise(status);
    // A reply without the item gives 0, which matches neither select type and is refused below.
    const ISC_LONG type = InfoReplyInteger(api_, type_reply, type_item).value_or(0);
    if (type != isc_info_sql_stmt_select && type != isc_info_sql_stmt_select_for_upd) {
      throw ClientError(std::u16string(query_name) + u": Statement does not return rows");
    }
    Describe(api_.isc_dsql_describe_bind, input_);
    Describe(api_.isc_dsql_describe, output_);
  } catch (...) {
    StatusVector ignored;
    api_.isc_dsql_free_statement(ignored.Get(), &handle_, DSQL_drop);
    throw;
  }
}

Statement::~Statement() {
  // Freeing can fail only when the connection is already gone.
  StatusVector ignored;
  api_.isc_dsql_free_statement(ignored.Get(), &handle_, DSQL_drop);
}

void Statement::Raise(const StatusVector& status) const {
  throw MakeServerError(api_, connection_.TextCodePage(), status);
}

void Statement::Describe(decltype(ClientFunctions::isc_dsql_describe) describe,
                         SqlDescriptor& descriptor) {
  StatusVector status;
  describe(status.Get(), &handle_, dialect_, descriptor.Get());
  if (status.Failed()) Raise(status);
  // With room for 32 columns and a select of 40, the first call only reports the count; the
  // second, after Allocate(40), fills in all of them.
  if (descriptor.Count() > descriptor.Room()) {
    descriptor.Allocate(descriptor.Count());
    describe(status.Get(), &handle_, dialect_, descriptor.Get());
    if (status.Failed()) Raise(status);
  }
}

void Statement::Execute() {
  StatusVector status;
  // The last argument, the output descriptor, is null because rows come through Fetch and not from
  // the execution itself.
  api_.isc_dsql_execute2(status.Get(), transaction_.Handle(), &handle_, dialect_,
                         input_.Count() > 0 ? input_.Get() : nullptr, nullptr);
  if (status.Failed()) Raise(status);
  cursor_open_ = true;
}

bool Statement::Fetch() {
  if (!cursor_open_) return false;
  StatusVector status;
  const ISC_STATUS result = api_.isc_dsql_fetch(status.Get(), &handle_, dialect_, output_.Get());
  if (result == 0) return true;
  // 335544572: the cursor is gone on the server's side, which also ends the data.
  const bool failed = result != kEndOfData && status.Failed() && !status.Holds(isc_dsql_cursor_err);
  if (!failed) {
    CloseCursor();
    return false;
  }
  ServerError error = MakeServerError(api_, connection_.TextCodePage(), status);
  CloseCursor();
  throw error;
}

void Statement::CloseCursor() noexcept {
  if (!cursor_open_) return;
  // DSQL_close ends the cursor but keeps the prepared statement, where DSQL_drop would free both.
  cursor_open_ = false;
  StatusVector ignored;
  api_.isc_dsql_free_statement(ignored.Get(), &handle_, DSQL_close);
}
