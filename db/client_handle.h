#pragma once

#include <type_traits>

/// A handle of the client library (attachment, transaction, statement): an
/// unsigned 32-bit number on 64-bit systems, a pointer on 32-bit ones, as the
/// client API declares it. 0 means none.
using ClientHandle = std::conditional_t<sizeof(void*) == 8, unsigned int, void*>;
