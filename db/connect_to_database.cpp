/*
 * Switches a database to new credentials: closes what was open, rebuilds the parameter list, opens
 * again, and returns a failed open as a value with its error text.
 */
#include "db/connect_to_database.h"

#include <exception>
#include <utility>

#include "text/failure.h"

std::optional<AttachRefusal> ConnectToDatabase(Database& database, Transaction& transaction,
                                               const std::u16string& host,
                                               const std::u16string& path,
                                               const std::u16string& role,
                                               const std::u16string& login,
                                               const std::u16string& password) {
  // Goes first because a transaction must end before its attachment does.
  transaction.MakeInactive();
  DisconnectDatabase(database);

  database.SetDatabaseName(host + u":" + path);
  std::vector<std::u16string>& params = database.Params();
  // Otherwise a role from an earlier login would stay in the list when SYSDBA attaches.
  params.clear();
  params.push_back(u"user_name=" + login);
  params.push_back(u"password=" + password);
  // Exactly "SYSDBA", letter case included, attaches without a role.
  if (login != u"SYSDBA") {
    params.push_back(u"sql_role_name=" + (role.empty() ? std::u16string(u"ADMINISTRATOR") : role));
  }

  std::u16string message;
  try {
    database.Open();
  } catch (...) {
    message = FailureText(std::current_exception());
  }
  if (database.Connected()) {
    // Runs outside the try, so a failure to start reaches the caller as an exception, not as a
    // refusal.
    transaction.StartTransaction();
    return std::nullopt;
  }
  return AttachRefusal{std::move(message), u"Brak dostępu do bazy " + database.DatabaseName()};
}

void DisconnectDatabase(Database& database) { database.Close(); }
