#pragma once

// Private to the data layer: reading the replies of the client library's info calls.

#include <optional>

#include "db/client_functions.h"

/// The integer of `item` in an info reply that opens with it (the item byte, a
/// two-byte length, then the value); nothing when the reply opens with another
/// item, as a server that does not know the item answers.
std::optional<ISC_LONG> InfoReplyInteger(const ClientFunctions& api, const ISC_SCHAR* reply,
                                         ISC_SCHAR item);
