#pragma once

// The client API as the data layer calls it: <ibase.h>'s declarations and the
// bound entry points as typed pointers. Private to the data layer: only
// db/ includes db/private/, so <ibase.h> reaches no other part.

#include <ibase.h>

#include <type_traits>

#include "db/client_entry_points.h"
#include "db/client_library.h"

static_assert(std::is_same_v<ClientHandle, FB_API_HANDLE>,
              "ClientHandle must be the client API's handle type");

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
