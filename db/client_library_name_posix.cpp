/*
 * Names the Firebird client's shared object, by its major version 2.
 */
#include "db/client_library.h"

const char* DefaultClientLibraryName() { return "libfbclient.so.2"; }
