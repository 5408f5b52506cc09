#pragma once

// The client API's entry points as typed pointers. Private to the data layer:
// only db/*.cpp include this header, so <ibase.h> reaches no other part.

#include <ibase.h>

#include <type_traits>

#include "db/client_library.h"

static_assert(std::is_same_v<ClientHandle, FB_API_HANDLE>,
              "ClientHandle must be the client API's handle type");

// Every entry point bound when the library is loaded.
#define ETYKIETY_CLIENT_FUNCTIONS(X) \
  X(isc_attach_database)             \
  X(isc_database_info)               \
  X(isc_detach_database)             \
  X(isc_start_multiple)              \
  X(isc_commit_transaction)          \
  X(isc_rollback_transaction)        \
  X(isc_sqlcode)                     \
  X(fb_interpret)                    \
  X(isc_vax_integer)                 \
  X(isc_dsql_alloc_statement2)       \
  X(isc_dsql_prepare)                \
  X(isc_dsql_sql_info)               \
  X(isc_dsql_describe_bind)          \
  X(isc_dsql_describe)               \
  X(isc_dsql_execute2)               \
  X(isc_dsql_fetch)                  \
  X(isc_dsql_free_statement)         \
  X(isc_decode_sql_date)             \
  X(isc_decode_sql_time)             \
  X(isc_decode_date)

struct ClientFunctions {
#define ETYKIETY_DECLARE_ENTRY(name) decltype(&::name) name = nullptr;
  ETYKIETY_CLIENT_FUNCTIONS(ETYKIETY_DECLARE_ENTRY)
#undef ETYKIETY_DECLARE_ENTRY
};

/// One element of isc_start_multiple's array, laid out as the client library
/// reads it (ibase.h declares no type for it).
struct TransactionElement {
  isc_db_handle* database;
  int parameter_block_length;
  const ISC_SCHAR* parameter_block;
};
