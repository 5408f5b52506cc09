// Runs a Windows program under wine and ends with its exit code as Windows
// records it; tests/wineprefix builds it for 64-bit wine and starts every
// 32-bit program of the tests through it:
//
//   wine64 wait_for_exit_code.exe PROGRAM [ARG...]
//
// Why: when a wine process has ended, its wine server gives the Linux process
// half a second to go and then kills it (SIGKILL). Under qemu-i386 a 32-bit
// process takes longer than that to go on a busy machine, and whoever waited
// for it saw it killed, not the exit code it had ended with. A 64-bit process
// goes at once, and its wait reads the code from the server.
//
// PROGRAM is a Linux path (drive Z: is the root folder) or a Windows one; the
// rest of this program's command line, as wine made it from the arguments, is
// the program's, unchanged. The program shares this one's standard handles,
// console and environment, and ends with it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The end of the command-line word that starts at `at`: a quoted stretch runs
// to its closing quote, else the word runs to a blank.
const wchar_t* WordEnd(const wchar_t* at) {
  bool quoted = false;
  for (; *at != L'\0'; ++at) {
    if (*at == L'"') quoted = !quoted;
    if (!quoted && (*at == L' ' || *at == L'\t')) break;
  }
  return at;
}

const wchar_t* SkipBlanks(const wchar_t* at) {
  while (*at == L' ' || *at == L'\t') ++at;
  return at;
}

// The word without its quotes; a Linux path as the Z: drive's.
std::wstring ProgramPath(const wchar_t* begin, const wchar_t* end) {
  std::wstring path;
  for (const wchar_t* at = begin; at != end; ++at) {
    if (*at != L'"') path += *at;
  }
  if (!path.empty() && path[0] == L'/') {
    for (wchar_t& c : path) {
      if (c == L'/') c = L'\\';
    }
    path = L"Z:" + path;
  }
  return path;
}

}  // namespace

int wmain() {
  const wchar_t* own = SkipBlanks(GetCommandLineW());
  const wchar_t* program_begin = SkipBlanks(WordEnd(own));
  const wchar_t* program_end = WordEnd(program_begin);
  if (program_begin == program_end) {
    std::fputs("usage: wait_for_exit_code PROGRAM [ARG...]\n", stderr);
    return 64;
  }
  const std::wstring program = ProgramPath(program_begin, program_end);
  const bool blank = program.find_first_of(L" \t") != std::wstring::npos;
  std::wstring command_line = (blank ? L"\"" + program + L"\"" : program) + program_end;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // A name without a folder is searched for, as a command would be.
  const bool has_folder = program.find_first_of(L"\\/:") != std::wstring::npos;
  if (!CreateProcessW(has_folder ? program.c_str() : nullptr, command_line.data(), nullptr, nullptr,
                      TRUE, CREATE_SUSPENDED, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "wait_for_exit_code: cannot start %ls: error %lu\n", program.c_str(),
                 GetLastError());
    return 127;
  }
  // The program ends with this one, also when a test's time runs out and
  // this one is killed: its job ends everything in it when its last handle,
  // this one's, closes.
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    AssignProcessToJobObject(job, process.hProcess);
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}
