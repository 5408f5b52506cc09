#include "db/database.h"

#include "db/database_error.h"

Database::Database(const ClientLibrary& library, const CodePage& code_page)
    : attachment_(library, code_page) {}

Database::~Database() {
  try {
    Close();
  } catch (...) {
    // Destruction cannot report; Close() already left the connection detached.
  }
}

Transaction& Database::AddTransaction() { return transactions_.emplace_back(attachment_); }

void Database::Open() {
  if (Connected()) throw ClientError(u"Cannot perform operation -- DB is currently open");
  if (database_name_.empty()) throw ClientError(u"Database name is missing");
  attachment_.Attach(database_name_, params_);
}

void Database::Close() {
  if (!Connected()) return;
  // Every query first, then every transaction, in the order they were made.
  for (Transaction& transaction : transactions_) transaction.CloseQueries();
  for (Transaction& transaction : transactions_) transaction.EndByDefaultAction();
  attachment_.Detach();
}
