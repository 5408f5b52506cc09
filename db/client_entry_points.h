#pragma once

// The names alone, with no declaration, so that code built apart from the
// data layer (the test bridge to the client library) can list the same
// entry points.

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
