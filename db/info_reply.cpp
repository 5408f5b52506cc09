/*
 * Reads one integer from an info reply, whose length and value both come low byte first.
 */
#include "db/info_reply.h"

std::optional<ISC_LONG> InfoReplyInteger(const ClientFunctions& api, const ISC_SCHAR* reply,
                                         ISC_SCHAR item) {
  if (reply[0] != item) return std::nullopt;
  const auto length = static_cast<short>(api.isc_vax_integer(reply + 1, 2));
  return api.isc_vax_integer(reply + 3, length);
}
