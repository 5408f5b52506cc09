#pragma once

#include <string>

#include "text/code_page.h"

/// Who attaches: the user name and password and, unless empty, the SQL role.
struct AttachRequest {
  std::u16string user;
  std::u16string password;
  std::u16string role;
};

/// The attach request (the client API's database parameter block) of
/// `request`: the version byte 1, then the user name (28), the password (29,
/// also when empty) and the role (60, when there is one), each as one item
/// code, a one-byte length and the value's bytes in `code_page`. Throws
/// ClientError for a value longer than 255 bytes, which the one-byte length
/// cannot carry, and for a user name longer than 31 bytes, which no Firebird 3
/// user can have.
std::string AttachRequestBytes(const AttachRequest& request, const CodePage& code_page);
