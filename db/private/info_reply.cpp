/*
 * Decodes integers from info replies, in which each item is a tag byte, a two-byte length and a
 * value.
 */
#include "db/private/info_reply.h"

// Takes no buffer size, so the caller must supply a reply long enough for the item it opens with.
std::optional<ISC_LONG> InfoReplyInteger(const ClientFunctions& api, const ISC_SCHAR* reply,
                                         ISC_SCHAR item) {
  if (reply[0] != item) return std::nullopt;
  const auto length = static_cast<short>(api.isc_vax_integer(reply + 1, 2));
  return api.isc_vax_integer(reply + 3, length);
}

std::optional<ISC_LONG> FindInfoReplyInteger(const ClientFunctions& api, const ISC_SCHAR* reply,
                                             size_t reply_bytes, ISC_SCHAR item) {
  size_t at = 0;
  while (at + 3 <= reply_bytes && reply[at] != isc_info_end && reply[at] != isc_info_truncated) {
    // Read as unsigned so that a large length cannot turn negative and become a huge size_t.
    const auto length =
        static_cast<size_t>(static_cast<unsigned short>(api.isc_vax_integer(reply + at + 1, 2)));
    if (at + 3 + length > reply_bytes) break;
    if (reply[at] == item) {
      return api.isc_vax_integer(reply + at + 3, static_cast<short>(length));
    }
    // Skips the three header bytes and the value: an item of length 4 at offset 0 puts the next at
    // 7.
    at += 3 + length;
  }
  return std::nullopt;
}
