#pragma once

// Private to the data layer: reading the client library's status vectors.

#include <ibase.h>

#include "db/database_error.h"
#include "db/private/client_api.h"
#include "text/code_page.h"

/// The status vector of one client call.
class StatusVector {
 public:
  StatusVector() = default;
  StatusVector(const StatusVector&) = delete;
  StatusVector& operator=(const StatusVector&) = delete;

  ISC_STATUS* Get() { return vector_; }
  const ISC_STATUS* Get() const { return vector_; }
  /// True when the call reported an error.
  bool Failed() const { return vector_[0] == isc_arg_gds && vector_[1] != 0; }
  /// True when any error code of the vector is `code`.
  bool Holds(ISC_STATUS code) const;

 private:
  ISC_STATUS_ARRAY vector_ = {};
};

/// The server error of a failed call: SQLCODE, first error code, and every text
/// the client library interprets from the vector, joined with CR LF, without
/// one final ".".
ServerError MakeServerError(const ClientFunctions& api, const CodePage& code_page,
                            const StatusVector& status);
