#pragma once

// Private to the data layer: column names longer than the XSQLDA holds.

#include <cstddef>
#include <string>
#include <vector>

#include "db/private/client_api.h"
#include "db/private/sql_descriptor.h"
#include "text/code_page.h"

/// The XSQLDA's name fields hold 31 bytes and a terminator. A longer name
/// (Firebird 4 allows 63 characters) arrives cut: to 31 bytes by one client
/// library, to 32 with the terminator by another; so only a name shorter than
/// 31 bytes is surely whole.
constexpr size_t kLongestSurelyWholeName = sizeof(XSQLVAR::aliasname) - 2;

/// True when a column's alias in the XSQLDA may be cut (its length as the
/// client library reports it is past kLongestSurelyWholeName).
bool MayHoldCutNames(const SqlDescriptor& output);

/// Every output column's alias (the name the label file shows), whole, in
/// column order, as isc_dsql_sql_info gives it for a prepared statement of
/// `columns` output columns; the replies are read `reply_bytes` at a time.
/// Throws ServerError when the server refuses, ClientError for a reply the
/// client cannot read.
std::vector<std::string> WholeAliasNames(const ClientFunctions& api, const CodePage& code_page,
                                         ClientHandle* statement, int columns,
                                         size_t reply_bytes = 32000);
