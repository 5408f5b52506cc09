/*
 * Reads column aliases through isc_dsql_sql_info, for names that the XSQLDA may have cut.
 * MayHoldCutNames decides from the descriptor alone, without a server call, whether that is
 * worthwhile. WholeAliasNames then sends requests until every column is described, each one
 * resuming after the last column that came whole. A malformed reply ends in a ClientError, not in
 * a partial list.
 */
#include "db/private/whole_alias_names.h"

#include <vector>

#include "db/database_error.h"
#include "db/private/status_vector.h"

namespace {

// One reply's items for the columns from `first` on (1-based): each column's
// number and alias, closed by isc_info_sql_describe_end.
std::vector<ISC_SCHAR> AliasRequest(int first) {
  // The start item carries a two-byte argument, low byte first: column 300 is sent as 0x2C, 0x01.
  return {isc_info_sql_sqlda_start,
          2,
          static_cast<ISC_SCHAR>(first & 0xFF),
          static_cast<ISC_SCHAR>((first >> 8) & 0xFF),
          isc_info_sql_select,
          isc_info_sql_describe_vars,
          isc_info_sql_sqlda_seq,
          isc_info_sql_alias,
          isc_info_sql_describe_end};
}

[[noreturn]] void Unreadable() {
  throw ClientError(u"The server's description of the statement's column names cannot be read");
}

}  // namespace

bool MayHoldCutNames(const SqlDescriptor& output) {
  for (int i = 0; i < output.Count(); ++i) {
    const ISC_SHORT length = output.Var(i).aliasname_length;
    // The sign is tested first, since a negative length cast to size_t would pass as a huge one.
    if (length > 0 && static_cast<size_t>(length) > kLongestSurelyWholeName) return true;
  }
  return false;
}

// The aliases are returned as the bytes received; `code_page` serves only to decode a server
// error.
std::vector<std::string> WholeAliasNames(const ClientFunctions& api, const CodePage& code_page,
                                         ClientHandle* statement, int columns, size_t reply_bytes) {
  std::vector<std::string> names(static_cast<size_t>(columns));
  // The call takes the buffer's size as a short, so `reply_bytes` must not exceed 32767.
  std::vector<ISC_SCHAR> reply(reply_bytes);
  int done = 0;  // columns whose whole description has come
  while (done < columns) {
    const std::vector<ISC_SCHAR> request = AliasRequest(done + 1);
    StatusVector status;
    api.isc_dsql_sql_info(status.Get(), statement, static_cast<short>(request.size()),
                          request.data(), static_cast<short>(reply.size()), reply.data());
    if (status.Failed()) throw MakeServerError(api, code_page, status);

    const ISC_SCHAR* at = reply.data();
    const ISC_SCHAR* const end = reply.data() + reply.size();
    // isc_info_sql_select, then isc_info_sql_describe_vars with the column count.
    if (end - at < 3 || at[0] != isc_info_sql_select || at[1] != isc_info_sql_describe_vars) {
      Unreadable();
    }
    at += 2;
    // Reads an item's two-byte length and steps past it. It also checks that the value lies within
    // the buffer, so the callers can read it without a check of their own.
    const auto item_length = [&]() {
      if (end - at < 2) Unreadable();
      const auto length = static_cast<ptrdiff_t>(api.isc_vax_integer(at, 2));
      at += 2;
      if (length < 0 || end - at < length) Unreadable();
      return length;
    };
    // Skips the server's column count; the caller's `columns` is used instead.
    at += item_length();
    const int before = done;
    int column = 0;
    bool truncated = false;
    while (!truncated && at < end && *at != isc_info_end) {
      const ISC_SCHAR item = *at++;
      switch (item) {
        case isc_info_sql_describe_end:
          // Only the closing item completes a column. If the reply is cut after column 7's alias
          // but before this item, `done` stays 6 and the next request starts at 7 again,
          // overwriting that alias.
          done = column;
          break;
        case isc_info_truncated:
          truncated = true;
          break;
        case isc_info_sql_sqlda_seq: {
          const ptrdiff_t length = item_length();
          column = static_cast<int>(api.isc_vax_integer(at, static_cast<short>(length)));
          at += length;
          // The number becomes an index into `names`, so it must lie within 1 to `columns`.
          if (column < 1 || column > columns) Unreadable();
          break;
        }
        case isc_info_sql_alias: {
          const ptrdiff_t length = item_length();
          // `column` is 0 until a reply gives its first number; an alias before that has no place
          // to go.
          if (column < 1) Unreadable();
          names[static_cast<size_t>(column - 1)].assign(at, static_cast<size_t>(length));
          at += length;
          break;
        }
        default:
          Unreadable();
      }
    }
    // A reply that holds not one whole column more could never end.
    if (done <= before && done < columns) Unreadable();
  }
  return names;
}
