#pragma once

#include <string_view>

#include "db/query.h"
#include "db/transaction.h"

/// True for a plain SQL identifier: a letter A to Z or a to z, then letters,
/// digits, "_" or "$".
bool IsPlainIdentifier(std::u16string_view text);

/// Opens `query` (IBQuery1) on the label data named by the operation code, in
/// a fresh start of `transaction` (IBTR1), the one that made the query:
/// "select * from CODE", or, for a code containing "P_DANE",
/// "select * from CODE(:NR_PACZKI, 0)" with NR_PACZKI the package number.
/// Throws ClientError for a code that is not a plain identifier, before
/// anything is touched; ConversionError for a package number that is not an
/// integer; the transaction's and the query's errors.
void OpenLabelQuery(Transaction& transaction, Query& query, std::u16string_view operation_code,
                    std::u16string_view package_number);
