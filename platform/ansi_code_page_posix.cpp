/*
 * Derives the page from the locale name that LocaleNameFor gives for LC_CTYPE.
 */
#include "platform/ansi_code_page.h"
#include "platform/locale_name_posix.h"

int SystemAnsiCodePage() { return AnsiCodePageForLocale(LocaleNameFor("LC_CTYPE")); }
