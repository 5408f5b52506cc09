#pragma once

#include <optional>
#include <string>

#include "db/database.h"
#include "db/transaction.h"

/// A refused attach as the job reports it: two plain messages, in this order.
struct AttachRefusal {
  std::u16string error_text;      // the failure's text (FailureText)
  std::u16string no_access_text;  // "Brak dostępu do bazy <database name>"
};

/// Attaches `database` as host ":" path with the login, the password and, for
/// every login but exactly "SYSDBA", the role (or "ADMINISTRATOR" when the role
/// is empty), then starts `transaction`. Rolls `transaction` back and detaches
/// first when needed. Returns nothing when attached and the transaction
/// active; when the attach fails in any way, the refusal, with the connection
/// left detached. Other failures (making the transaction inactive, the
/// detach, the start) are raised.
std::optional<AttachRefusal> ConnectToDatabase(Database& database, Transaction& transaction,
                                               const std::u16string& host,
                                               const std::u16string& path,
                                               const std::u16string& role,
                                               const std::u16string& login,
                                               const std::u16string& password);

/// Detaches an attached connection: its queries are closed, its active
/// transactions committed in forced mode. Raises the ServerError of a failed
/// detach (the connection is detached all the same). Does nothing when not
/// attached.
void DisconnectDatabase(Database& database);
