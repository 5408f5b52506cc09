#include <windows.h>

#include "platform/command_line.h"
#include "platform/wide_string_win32.h"

// The command line as one text, split by the program's own rules: the C
// runtime's argv and CommandLineToArgvW treat quotes and backslashes otherwise.
std::vector<std::u16string> ProcessCommandLineWords(int, char**) {
  const wchar_t* line = GetCommandLineW();
  return SplitCommandLine(std::u16string_view(reinterpret_cast<const char16_t*>(line)));
}
