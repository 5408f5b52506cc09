#include "platform/settings.h"

#include <windows.h>

#include <vector>

#include "platform/ansi_code_page.h"
#include "platform/wide_string_win32.h"
#include "text/utf.h"

std::optional<std::string> ReadSetting(const char* name) {
  const std::u16string wide_name = FromUtf8(name);
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const DWORD length =
        GetEnvironmentVariableW(Wide(wide_name), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;  // not set, or set empty
    // Too small a buffer: the length asked for counts the terminating null.
    if (length >= buffer.size()) {
      buffer.resize(length);
      continue;
    }
    return ToUtf8(FromWide(buffer.data(), length));
  }
}

int SystemAnsiCodePage() { return static_cast<int>(GetACP()); }
