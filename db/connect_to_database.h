#pragma once

#include <string>

#include "db/database.h"
#include "db/transaction.h"
#include "ui/user_interface.h"

/// Attaches `database` as host ":" path with the login, the password and, for
/// every login but exactly "SYSDBA", the role (or "ADMINISTRATOR" when the role
/// is empty), then starts `transaction`. Rolls `transaction` back and detaches
/// first when needed. When the attach fails in any way it shows the error's
/// text and then "Brak dostępu do bazy <database name>" in two plain message
/// boxes captioned `caption`, and returns false; true when attached and the
/// transaction active. Other failures (making the transaction inactive, the
/// detach, the start) are raised.
bool ConnectToDatabase(Database& database, Transaction& transaction, UserInterface& ui,
                       const std::u16string& caption, const std::u16string& host,
                       const std::u16string& path, const std::u16string& role,
                       const std::u16string& login, const std::u16string& password);

/// Detaches an attached connection: its queries are closed, its active
/// transactions committed in forced mode. Raises the ServerError of a failed
/// detach (the connection is detached all the same). Does nothing when not
/// attached.
void DisconnectDatabase(Database& database);
