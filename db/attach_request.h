#pragma once

#include <string>
#include <vector>

#include "text/code_page.h"

/// The attach request (the client API's database parameter block) of a
/// connection's parameter list, lines in order: the version byte 1, then for
/// each line whose name is not blank one item code, a one-byte length and the
/// value's bytes in `code_page`. Names are "user_name" (28), "password" (29)
/// and "sql_role_name" (60), letter case ignored, an "isc_dpb_" prefix allowed.
/// Throws ClientError for a name that names no item, for a value longer than
/// 255 bytes, which the one-byte length cannot carry, and for a user name
/// longer than 31 bytes, which no Firebird 3 user can have.
std::string BuildAttachRequest(const std::vector<std::u16string>& params,
                               const CodePage& code_page);
