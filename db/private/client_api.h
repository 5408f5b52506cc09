#pragma once

// The client API as the data layer calls it: <ibase.h>'s declarations and the
// bound entry points as typed pointers. Private to the data layer: only
// db/ includes db/private/, so <ibase.h> reaches no other part.

#include <ibase.h>

#include "db/client_entry_points.h"

/// The client's handles, as db/client_library.h names them for the public
/// headers (which must not include ibase.h); where both are seen, a
/// difference of the two is an error.
using ClientHandle = FB_API_HANDLE;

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
