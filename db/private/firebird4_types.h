#pragma once

// Private to the data layer: the types a Firebird 4 (or later) server has and
// Firebird 3 had not, INT128 (NUMERIC and DECIMAL of 19 to 38 digits, and what
// BIGINT arithmetic and sums give), DECFLOAT(16) and (34), and the times and
// timestamps WITH TIME ZONE, which the connection reads in Firebird 3's forms.

#include <string>
#include <vector>

#include "db/private/client_api.h"
#include "db/private/sql_descriptor.h"
#include "text/code_page.h"

/// The attach request's item isc_dpb_set_bind (93) asking the server to
/// describe, and send, INT128 as BIGINT of the same scale, DECFLOAT as DOUBLE
/// PRECISION, and the zoned times and timestamps as plain ones in the
/// connection's time zone (the server's own unless set). A Firebird 3 server
/// takes the item and changes nothing.
std::string LegacyTypeBindingItem();

/// The first on-disk structure version of a database a Firebird 4 server
/// opens; Firebird 3's is 12.
constexpr int kFirstOdsWithWideTypes = 13;

/// What a column described in Firebird 3's types is on the server.
enum class WideOrigin {
  kNone,
  kInt128,    // described as BIGINT of its scale
  kDecFloat,  // described as DOUBLE PRECISION
};

/// The bytes of the VARCHAR in which a wide column's values are fetched:
/// room for DECFLOAT(34)'s longest text and INT128's at every scale.
constexpr int kWideTextBytes = 64;

/// True when a statement described under the legacy binding has a column that
/// may be INT128 or DECFLOAT on the server: a BIGINT or a DOUBLE PRECISION.
bool MayHoldWideColumns(const SqlDescriptor& described);

/// Which columns of a prepared statement, described (`described`) under the
/// legacy binding, are INT128 or DECFLOAT on the server: the statement's text
/// is prepared once more, not run, with those two types bound to VARCHAR, and
/// the binding is put back. Only for a database of ODS 13 or later. Throws
/// ServerError when the server refuses a step.
std::vector<WideOrigin> WideColumnOrigins(const ClientFunctions& api, const CodePage& code_page,
                                          ClientHandle* database, ClientHandle* transaction,
                                          const std::string& statement_text, unsigned short dialect,
                                          const SqlDescriptor& described);

/// Asks the fetch for each INT128 and DECFLOAT column as a VARCHAR of
/// kWideTextBytes: the server then writes the value itself out as text, where
/// its conversion to BIGINT or DOUBLE would fail the fetch without naming the
/// column.
void AskWideColumnsAsText(SqlDescriptor& output, const std::vector<WideOrigin>& origins);
