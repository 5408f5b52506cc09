#include "platform/ansi_code_page.h"
#include "platform/locale_name_posix.h"
#include "platform/settings.h"

int AnsiCodePageNumber() {
  if (auto setting = ReadSetting("ETYKIETY_ANSI_CODEPAGE")) {
    return ParseAnsiCodePageSetting(*setting);
  }
  return AnsiCodePageForLocale(LocaleNameFor("LC_CTYPE"));
}
