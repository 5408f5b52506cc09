/*
 * Finds the result columns whose server type is hidden by the legacy type binding, and has their
 * values fetched as text. LegacyTypeBindingItem supplies the binding for the attach request, and
 * MayHoldWideColumns is a cheap test on a description made under it. WideColumnOrigins then
 * prepares the same statement under a different binding and compares the two descriptions column
 * by column. AskWideColumnsAsText applies that result to the output descriptor. The binding
 * belongs to the session, so it is put back before normal work goes on.
 */
#include "db/private/firebird4_types.h"

#include <string_view>

#include "db/database_error.h"
#include "db/private/status_vector.h"

namespace {

constexpr char kSetBind = 93;  // isc_dpb_set_bind, which Firebird 3's ibase.h lacks
constexpr std::string_view kLegacyTypeBinding =
    "int128 to legacy;decfloat to legacy;time zone to legacy";

// One statement handle of its own, freed when dropped.
class OwnStatement {
 public:
  // Keeps references to both the API table and the code page, so they must outlive the statement.
  // If the allocation fails, the constructor throws and the destructor does not run.
  OwnStatement(const ClientFunctions& api, const CodePage& code_page, ClientHandle* database)
      : api_(api), code_page_(code_page) {
    StatusVector status;
    api_.isc_dsql_alloc_statement2(status.Get(), database, &handle_);
    ThrowIfFailed(status);
  }
  ~OwnStatement() {
    // A failed free is ignored, since a destructor must not throw, least of all while another
    // exception is on its way out.
    StatusVector ignored;
    if (handle_ != ClientHandle{}) api_.isc_dsql_free_statement(ignored.Get(), &handle_, DSQL_drop);
  }
  OwnStatement(const OwnStatement&) = delete;
  OwnStatement& operator=(const OwnStatement&) = delete;

  void Prepare(ClientHandle* transaction, const std::string& text, unsigned short dialect) {
    StatusVector status;
    // Length 0 tells the client that the text ends at its null character. No output descriptor is
    // passed, so columns are read by a separate Describe call.
    api_.isc_dsql_prepare(status.Get(), transaction, &handle_, 0, text.c_str(), dialect, nullptr);
    ThrowIfFailed(status);
  }

  void Execute(ClientHandle* transaction, unsigned short dialect) {
    StatusVector status;
    api_.isc_dsql_execute2(status.Get(), transaction, &handle_, dialect, nullptr, nullptr);
    ThrowIfFailed(status);
  }

  void Describe(unsigned short dialect, SqlDescriptor& descriptor) {
    StatusVector status;
    api_.isc_dsql_describe(status.Get(), &handle_, dialect, descriptor.Get());
    ThrowIfFailed(status);
  }

 private:
  void ThrowIfFailed(const StatusVector& status) const {
    if (status.Failed()) throw MakeServerError(api_, code_page_, status);
  }

  const ClientFunctions& api_;
  const CodePage& code_page_;
  ClientHandle handle_{};
};

// A session statement of the server's: prepared and run as any other.
void RunSessionStatement(const ClientFunctions& api, const CodePage& code_page,
                         ClientHandle* database, ClientHandle* transaction, const std::string& text,
                         unsigned short dialect) {
  OwnStatement statement(api, code_page, database);
  statement.Prepare(transaction, text, dialect);
  statement.Execute(transaction, dialect);
}

}  // namespace

std::string LegacyTypeBindingItem() {
  std::string item;
  item += kSetBind;
  // The length is a single byte, so the binding text must stay within 255 characters; it has 55
  // now, which makes the item 57 bytes.
  item += static_cast<char>(kLegacyTypeBinding.size());
  item += kLegacyTypeBinding;
  return item;
}

bool MayHoldWideColumns(const SqlDescriptor& described) {
  for (int i = 0; i < described.Count(); ++i) {
    // The lowest bit of sqltype only says whether the column may be null, so it is cleared before
    // types are compared.
    const int type = described.Var(i).sqltype & ~1;
    if (type == SQL_INT64 || type == SQL_DOUBLE) return true;
  }
  return false;
}

std::vector<WideOrigin> WideColumnOrigins(const ClientFunctions& api, const CodePage& code_page,
                                          ClientHandle* database, ClientHandle* transaction,
                                          const std::string& statement_text, unsigned short dialect,
                                          const SqlDescriptor& described) {
  // The legacy binding describes an INT128 exactly as a BIGINT, a DECFLOAT
  // exactly as a DOUBLE PRECISION; bound to VARCHAR, they alone change.
  const auto run = [&](const char* text) {
    RunSessionStatement(api, code_page, database, transaction, text, dialect);
  };
  // Room for one column at least, because the descriptor's size is computed from room - 1.
  SqlDescriptor as_text(described.Count() > 0 ? described.Count() : 1);
  // Stands outside the try block: if this first change is refused, there is no binding to put
  // back.
  run("SET BIND OF INT128 TO VARCHAR(64)");
  try {
    run("SET BIND OF DECFLOAT TO VARCHAR(64)");
    // The scope of the try block drops this second statement before the bindings are restored.
    OwnStatement statement(api, code_page, database);
    statement.Prepare(transaction, statement_text, dialect);
    statement.Describe(dialect, as_text);
  } catch (...) {
    // Put back what the attach asked for before the failure travels on; a
    // failure of that is the lesser news.
    try {
      run("SET BIND OF INT128 TO LEGACY");
      run("SET BIND OF DECFLOAT TO LEGACY");
    } catch (const Failure&) {
    }
    throw;
  }
  run("SET BIND OF INT128 TO LEGACY");
  run("SET BIND OF DECFLOAT TO LEGACY");

  std::vector<WideOrigin> origins(static_cast<size_t>(described.Count()), WideOrigin::kNone);
  // Checked before the loop, which uses one index for both descriptors.
  if (as_text.Count() != described.Count()) {
    throw ClientError(u"The statement's columns changed while it was described");
  }
  for (int i = 0; i < described.Count(); ++i) {
    const int legacy = described.Var(i).sqltype & ~1;
    const int bound = as_text.Var(i).sqltype & ~1;
    // A BIGINT stays SQL_INT64 in both descriptions and keeps kNone, while a NUMERIC(38, 2) goes
    // from SQL_INT64 to SQL_VARYING and becomes kInt128. A column that is a VARCHAR by itself
    // passes this test but matches neither legacy type below, so it also keeps kNone.
    if (bound != SQL_VARYING) continue;
    if (legacy == SQL_INT64) origins[static_cast<size_t>(i)] = WideOrigin::kInt128;
    if (legacy == SQL_DOUBLE) origins[static_cast<size_t>(i)] = WideOrigin::kDecFloat;
  }
  return origins;
}

// The entries of origins are matched to columns by position, so both arguments must come from the
// same statement. Call it before fetch buffers are sized: a SQL_VARYING value takes sqllen bytes
// plus a two-byte length in front, 66 here.
void AskWideColumnsAsText(SqlDescriptor& output, const std::vector<WideOrigin>& origins) {
  for (size_t i = 0; i < origins.size(); ++i) {
    if (origins[i] == WideOrigin::kNone) continue;
    XSQLVAR& var = output.Var(static_cast<int>(i));
    var.sqltype = SQL_VARYING;
    var.sqllen = kWideTextBytes;
    var.sqlscale = 0;
    var.sqlsubtype = 0;  // character set NONE: the text is ASCII
  }
}
