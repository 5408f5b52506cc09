/*
 * Reports the Windows ANSI page unchecked; AnsiCodePageNumber refuses one without a table.
 */
#include <windows.h>

#include "platform/ansi_code_page.h"

int SystemAnsiCodePage() { return static_cast<int>(GetACP()); }
