#include <windows.h>

#include <vector>

#include "platform/program_file.h"
#include "text/utf.h"
#include "platform/wide_string_win32.h"

std::u16string ProgramFilePath(const char* argv0) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) break;
    // A full buffer may have cut the path: try again with more room.
    if (length < buffer.size()) return FromWide(buffer.data(), length);
    if (buffer.size() >= 32768) break;
    buffer.resize(buffer.size() * 2);
  }
  return FromUtf8(argv0 != nullptr ? argv0 : "");
}
