#include "platform/ansi_code_page.h"
#include "platform/code_page.h"
#include "platform/settings.h"

int AnsiCodePageNumber() {
  if (auto setting = ReadSetting("ETYKIETY_ANSI_CODEPAGE"); setting && !setting->empty()) {
    return ParseAnsiCodePageSetting(*setting);
  }
  // The locale that governs character handling, as POSIX resolves it.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (auto value = ReadSetting(name); value && !value->empty()) {
      return AnsiCodePageForLocale(*value);
    }
  }
  return AnsiCodePageForLocale("C");
}
