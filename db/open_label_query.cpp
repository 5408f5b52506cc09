/*
 * Checks the operation code, restarts the transaction, then closes the query, gives it new SQL and
 * opens it.
 */
#include "db/open_label_query.h"

#include <algorithm>
#include <string>

#include "db/database_error.h"
#include "db/integer_text.h"
#include "db/sql_name.h"

bool IsPlainIdentifier(std::u16string_view text) {
  // The emptiness test comes first because text[0] and begin() + 1 need at least one character.
  return !text.empty() && IsAsciiLetter(text[0]) &&
         std::all_of(text.begin() + 1, text.end(), IsNamePart);
}

void OpenLabelQuery(Transaction& transaction, Query& query, std::u16string_view operation_code,
                    std::u16string_view package_number) {
  // The code goes into the statement unquoted, so nothing but a name may pass.
  if (!IsPlainIdentifier(operation_code)) {
    throw ClientError(u"Operation code '" + std::u16string(operation_code) +
                      u"' is not the name of a relation or procedure");
  }
  transaction.MakeInactive();
  transaction.StartTransaction();
  query.Close();
  query.SetSql(u"");

  const std::u16string code(operation_code);
  if (code.find(u"P_DANE") != std::u16string::npos) {
    query.SetSql(u"select * from " + code + u"(:NR_PACZKI, 0)");
    // The package number is parsed only for a procedure; for a relation it is ignored, whatever it
    // holds. A conversion failure leaves here with the transaction already restarted and the query
    // not opened.
    query.SetParamInteger(u"NR_PACZKI", TextToInteger(package_number));
  } else {
    query.SetSql(u"select * from " + code);
  }
  query.Open();
}
