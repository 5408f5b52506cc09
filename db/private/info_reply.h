#pragma once

// Private to the data layer: reading the replies of the client library's info calls.

#include <cstddef>
#include <optional>

#include "db/private/client_api.h"

/// The integer of `item` in an info reply that opens with it (the item byte, a
/// two-byte length, then the value); nothing when the reply opens with another
/// item, as a server that does not know the item answers.
std::optional<ISC_LONG> InfoReplyInteger(const ClientFunctions& api, const ISC_SCHAR* reply,
                                         ISC_SCHAR item);

/// The integer of `item` anywhere in an info reply of `reply_bytes` bytes, its
/// items read in turn up to isc_info_end; nothing when it is not there.
std::optional<ISC_LONG> FindInfoReplyInteger(const ClientFunctions& api, const ISC_SCHAR* reply,
                                             size_t reply_bytes, ISC_SCHAR item);
