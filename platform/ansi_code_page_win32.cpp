#include <windows.h>

#include <string>

#include "platform/ansi_code_page.h"
#include "text/code_page_tables.h"
#include "text/failure.h"
#include "platform/settings.h"
#include "text/utf.h"

int AnsiCodePageNumber() {
  if (auto setting = ReadSetting("ETYKIETY_ANSI_CODEPAGE")) {
    return ParseAnsiCodePageSetting(*setting);
  }
  // The system's page is taken as it is, and converted with the program's own
  // table of it: the Linux build writes the same bytes. A multi-byte page (the
  // East Asian ones, or UTF-8) has no such table.
  const UINT page = GetACP();
  if (CodePageTable(static_cast<int>(page)) == nullptr) {
    throw Failure(u"The system's ANSI code page " + FromUtf8(std::to_string(page)) +
                  u" is not a single-byte Windows code page; set ETYKIETY_ANSI_CODEPAGE to 874 or "
                  u"1250 to 1258");
  }
  return static_cast<int>(page);
}
