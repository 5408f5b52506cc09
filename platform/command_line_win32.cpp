#include <windows.h>
#include <winternl.h>

#include <cstring>
#include <cwchar>
#include <span>

#include "platform/command_line.h"
#include "platform/wide_string_win32.h"

// The command line as one text, split by the program's own rules: the C
// runtime's argv and CommandLineToArgvW treat quotes and backslashes otherwise.
std::vector<std::u16string> ProcessCommandLineWords(int, char**) {
  const wchar_t* line = GetCommandLineW();
  return SplitCommandLine(std::u16string_view(reinterpret_cast<const char16_t*>(line)));
}

void MaskProcessCommandLineWord(int, char**, size_t index) {
  // Other processes (Task Manager, WMI, Process Explorer) read the command
  // line from the process parameters of the process's PEB; GetCommandLineW
  // gives the same buffer, and GetCommandLineA a copy in the ANSI code page,
  // whose positions match for the single-byte pages the program supports.
#pragma GCC diagnostic push
  // GCC 12 takes NtCurrentTeb's read through the segment register for an
  // access to an empty array.
#pragma GCC diagnostic ignored "-Warray-bounds"
  const PEB* peb = NtCurrentTeb()->ProcessEnvironmentBlock;
#pragma GCC diagnostic pop
  const UNICODE_STRING& parameters = peb->ProcessParameters->CommandLine;
  wchar_t* wide_lines[] = {parameters.Buffer, GetCommandLineW()};
  const size_t parameters_length = parameters.Length / sizeof(wchar_t);
  for (size_t i = 0; i < std::size(wide_lines); ++i) {
    wchar_t* line = wide_lines[i];
    if (line == nullptr || (i == 1 && line == wide_lines[0])) continue;
    const size_t length = i == 0 ? parameters_length : std::wcslen(line);
    MaskCommandLineWord(std::span<char16_t>(reinterpret_cast<char16_t*>(line), length), index,
                        u'*');
  }
  if (char* ansi = GetCommandLineA()) {
    MaskCommandLineWord(std::span<char>(ansi, std::strlen(ansi)), index, '*');
  }
}
