// The Windows program started as a process with a raw command line
// (CreateProcessW), in the console form, against the stand-in gds32.dll
// (tests/gds32_double), whose rows play back what reached it: the command
// line as the program split it, the ANSI code page the system gives the
// locale, the date-time forms of the regional settings, the files that
// another program holds, the search for gds32.dll and the window form's
// boxes. The job's tables judge the rest against the real server under wine
// (job_test.cpp).
//
// ProgramLocale's cases depend on the locale wine was started in (LANG): the
// test program runs once per locale that the build registers.
#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "platform/system_error_text_win32.h"
#include "platform/wide_string_win32.h"
#include "tests/test_support.h"
#include "text/utf.h"

namespace {

using Environment = std::map<std::u16string, std::u16string>;

struct Outcome {
  int exit_status = -1;  // -1 when the program did not end in time
  std::string out;
  std::string err;
};

// Closes a handle when dropped.
class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }
  HANDLE* Out() { return &handle_; }

 private:
  HANDLE handle_;
};

// The test's own environment with `changes` applied (an empty value removes
// the variable), as the block CreateProcessW takes.
std::u16string EnvironmentBlock(const Environment& changes) {
  std::map<std::u16string, std::u16string> variables;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry != 0; entry += wcslen(entry) + 1) {
    const std::u16string text = FromWide(entry, wcslen(entry));
    const size_t equals = text.find(u'=', 1);  // "=C:" entries start with one
    if (equals != std::u16string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  FreeEnvironmentStringsW(strings);
  for (const auto& [name, value] : changes) {
    // Names are compared without letter case, as Windows does.
    std::erase_if(variables, [&](const auto& entry) {
      return CompareStringOrdinal(Wide(entry.first), -1, Wide(name), -1, TRUE) == CSTR_EQUAL;
    });
    if (!value.empty()) variables[name] = value;
  }
  std::u16string block;
  for (const auto& [name, value] : variables) block += name + u"=" + value + u'\0';
  block += u'\0';
  return block;
}

// A temporary file that a child process writes one of its standard streams
// into, read once the child has ended. A file and not a pipe: a pipe needs a
// thread to drain it while the child runs, and the 32-bit tests run where
// wine's 32-bit side may be emulated (tests/wine_emulated_loaders), whose
// threads share one another's thread-local storage.
class CapturedStream {
 public:
  CapturedStream() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"out", 0, path) == 0) {
      ADD_FAILURE() << "no temporary file: " << ToUtf8(SystemErrorText(GetLastError()));
      return;
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    *file_.Out() = CreateFileW(
        path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file_.Get() == INVALID_HANDLE_VALUE) {
      ADD_FAILURE() << "CreateFileW: " << ToUtf8(SystemErrorText(GetLastError()));
    }
  }

  /// The handle the child inherits as its stream.
  HANDLE Inherited() const { return file_.Get(); }

  /// Everything the child wrote; the child shares the file position, so read
  /// from the start.
  std::string Read() const {
    std::string text;
    if (SetFilePointer(file_.Get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
      return text;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(file_.Get(), buffer, sizeof buffer, &count, nullptr) && count > 0) {
      text.append(buffer, count);
    }
    return text;
  }

 private:
  Handle file_;
};

// `program` started with exactly `command_line`, standard output and error in
// temporary files, and standard input on NUL. Finish waits for it.
class RunningProgram {
 public:
  RunningProgram(const std::u16string& program, std::u16string command_line,
                 const Environment& env) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle null_input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, OPEN_EXISTING, 0, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null_input.Get();
    startup.hStdOutput = out_.Inherited();
    startup.hStdError = err_.Inherited();
    PROCESS_INFORMATION process{};
    std::u16string block = EnvironmentBlock(env);
    // Under load wine now and then loses a new process before it has finished
    // starting (its server hears neither success nor an exit code), and
    // CreateProcessW then fails with ERROR_INTERNAL_ERROR. That is wine's
    // start, not the program under test: start it again, a few times at most.
    bool started = false;
    DWORD error = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      started = CreateProcessW(Wide(program), reinterpret_cast<wchar_t*>(command_line.data()),
                               nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                               nullptr, &startup, &process) != 0;
      error = started ? 0 : GetLastError();
      if (error != ERROR_INTERNAL_ERROR) break;
    }
    if (!started) {
      ADD_FAILURE() << "CreateProcessW: " << ToUtf8(SystemErrorText(error));
      return;
    }
    *process_.Out() = process.hProcess;
    CloseHandle(process.hThread);
    id_ = process.dwProcessId;
  }

  ~RunningProgram() {
    if (process_.Get() != nullptr && exit_status_ < 0) Finish(0);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  HANDLE Process() const { return process_.Get(); }

  /// True once the process has ended, waiting up to timeout_ms.
  bool Ended(int timeout_ms) const {
    return process_.Get() != nullptr &&
           WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout_ms)) == WAIT_OBJECT_0;
  }
  DWORD Id() const { return id_; }

  /// Waits up to timeout_ms for the end; a program still running then is
  /// ended, and the outcome's exit status is -1.
  Outcome Finish(int timeout_ms) {
    Outcome outcome;
    if (process_.Get() == nullptr) return outcome;
    const bool ended =
        WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout_ms)) == WAIT_OBJECT_0;
    if (!ended) {
      TerminateProcess(process_.Get(), 255);
      WaitForSingleObject(process_.Get(), INFINITE);
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    exit_status_ = static_cast<int>(code);
    outcome.out = out_.Read();
    outcome.err = err_.Read();
    outcome.exit_status = ended ? exit_status_ : -1;
    return outcome;
  }

 private:
  CapturedStream out_, err_;
  Handle process_;
  DWORD id_ = 0;
  int exit_status_ = -1;
};

Outcome RunCommandLine(const std::u16string& program, std::u16string command_line,
                       const Environment& env, int timeout_ms = 60000) {
  RunningProgram running(program, std::move(command_line), env);
  Outcome outcome = running.Finish(timeout_ms);
  if (outcome.exit_status == -1) {
    ADD_FAILURE() << "the program did not end within " << timeout_ms << " ms";
  }
  return outcome;
}

std::u16string U(const std::string& text) { return FromUtf8(text); }
std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

// The label file as its header's names and its rows' entries.
class LabelFile {
 public:
  explicit LabelFile(const std::string& bytes) {
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << "the byte-order mark";
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    EXPECT_TRUE(text.size() >= 2 && text.ends_with(u"\r\n")) << "CR LF after the last line";
    for (size_t start = 0; start < text.size();) {
      const size_t end = std::min(text.find(u"\r\n", start), text.size());
      lines_.push_back(Split(text.substr(start, end - start)));
      start = end + 2;
    }
  }

  size_t Rows() const { return lines_.empty() ? 0 : lines_.size() - 1; }

  /// The entry of the column `name` in data row `row` (0 is the first).
  std::u16string Entry(size_t row, const std::u16string& name) const {
    if (lines_.empty() || row + 1 >= lines_.size()) {
      ADD_FAILURE() << "no row " << row;
      return {};
    }
    const auto& header = lines_[0];
    const auto column = std::find(header.begin(), header.end(), name);
    if (column == header.end()) {
      ADD_FAILURE() << "no column " << ToUtf8(name);
      return {};
    }
    return lines_[row + 1][static_cast<size_t>(column - header.begin())];
  }

  const std::vector<std::u16string>& Header() const { return lines_.at(0); }

 private:
  static std::vector<std::u16string> Split(const std::u16string& line) {
    std::vector<std::u16string> entries(1);
    for (char16_t c : line) {
      if (c == u';') {
        entries.emplace_back();
      } else {
        entries.back() += c;
      }
    }
    return entries;
  }

  std::vector<std::vector<std::u16string>> lines_;
};

// The period the error box appends to a text ending in a letter or digit.
std::u16string Boxed(std::u16string text) {
  if (!text.empty() && text.back() > u'.') text += u'.';
  return text;
}

class ProgramTest : public testing::Test {
 protected:
  // The console form against the stand-in client.
  Environment Console() const {
    return {{u"ETYKIETY_UI", u"console"},
            {u"ETYKIETY_CLIENT_LIBRARY", U(GDS32_DOUBLE_PATH)},
            {u"ETYKIETY_ANSI_CODEPAGE", u""}};
  }

  // The program with the command line `arguments` after its quoted path.
  Outcome RunWith(const std::u16string& arguments, const Environment& env) const {
    const std::u16string program = U(EtykietyBinary());
    return RunCommandLine(program, Quoted(program) + u" " + arguments, env);
  }
  Outcome RunWith(const std::u16string& arguments) const { return RunWith(arguments, Console()); }

  // Arguments 1 to 5 given, then the scratch file and the label file, then
  // what `rest` adds.
  std::u16string Arguments(const std::u16string& first_five,
                           const std::u16string& rest = u"") const {
    return first_five + u" " + Quoted(scratch_) + u" " + Quoted(output_) + rest;
  }

  LabelFile Output() const { return LabelFile(ReadFileBytes(ToUtf8(output_))); }

  TempDir dir_;
  const std::u16string scratch_ = FullPath(U(dir_.File("scratch file.csv")));
  const std::u16string output_ = FullPath(U(dir_.File("label file.csv")));
};

using ProgramCommandLine = ProgramTest;

TEST_F(ProgramCommandLine, IsSplitByTheProgramsOwnRules) {
  // Each case is the command line after the program's path; the arguments
  // come back in the rows as the stand-in client received them.
  const struct {
    const char16_t* first_five;
    const char16_t* rest;
    const char16_t* database;  // host ":" path
    const char16_t* user;
    const char16_t* password;
    const char16_t* role;
    const char16_t* statement;
    const char16_t* package;
  } cases[] = {
      {u"ETYK_P_DANE baza.fdb serwer ANNA tajne", u" 42", u"serwer:baza.fdb", u"ANNA", u"tajne",
       u"ADMINISTRATOR", u"select * from ETYK_P_DANE(?, 0)", u"42"},
      // Tabs and runs of separators; a quoted path with spaces; a backslash
      // before the closing quote stays, and the quote closes.
      {u"ETYK\t\"C:\\Program Files\\baza.fdb\"  \t serwer\tSYSDBA \"a\\\"", u"",
       u"serwer:C:\\Program Files\\baza.fdb", u"SYSDBA", u"a\\", u"", u"select * from ETYK", u"0"},
      // Empty quoted words are skipped; quoted and unquoted pieces that touch
      // make one word; two quotes in a row add nothing.
      {u"ETYK \"\" baza \"\" serwer one\"two three\"four p\"\"w", u"", u"serwer:baza",
       u"onetwo threefour", u"pw", u"ADMINISTRATOR", u"select * from ETYK", u"0"},
      // Every control character separates; a ninth word and later ones are
      // not read.
      {u"ETYK_P_DANE b\x01h u\x1fp", u" 7 extra words", u"h:b", u"u", u"p", u"ADMINISTRATOR",
       u"select * from ETYK_P_DANE(?, 0)", u"7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.first_five));
    const Outcome outcome = RunWith(Arguments(c.first_five, c.rest));
    ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const LabelFile file = Output();
    EXPECT_EQ(file.Entry(0, u"BAZA"), c.database);
    EXPECT_EQ(file.Entry(0, u"UZYTKOWNIK"), c.user);
    EXPECT_EQ(file.Entry(0, u"HASLO"), c.password);
    EXPECT_EQ(file.Entry(0, u"ROLA"), c.role);
    EXPECT_EQ(file.Entry(0, u"ZAPYTANIE"), c.statement);
    EXPECT_EQ(file.Entry(0, u"PACZKA"), c.package);
  }
}

TEST_F(ProgramCommandLine, HelpAndVersionGoToStandardOutput) {
  const Outcome help = RunWith(u"--help");
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("Firebird client library (default gds32.dll)"), std::string::npos)
      << help.out;
  const Outcome version = RunWith(u"--version");
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out.rfind("etykiety ", 0), 0u) << version.out;
}

TEST_F(ProgramCommandLine, AnUnquotedProgramPathWithASpaceSplitsToo) {
  // Word 0 by the same rules: "...\with space\etykiety.exe" unquoted makes
  // "space\etykiety.exe" argument 1, which is no name of a relation.
  const std::filesystem::path folder = std::filesystem::path(dir_.Path()) / "with space";
  std::filesystem::create_directory(folder);
  const std::filesystem::path copy = folder / "etykiety.exe";
  std::filesystem::copy_file(EtykietyBinary(), copy);
  const std::u16string program = copy.u16string();
  const Outcome outcome = RunCommandLine(
      program, program + u" " + Arguments(u"ETYK baza serwer ANNA tajne"), Console());
  EXPECT_EQ(outcome.exit_status, 2);
  EXPECT_EQ(outcome.err,
            "etykiety: error: Operation code 'space\\etykiety.exe' is not the name of a relation "
            "or procedure.\r\n");
}

// What the locale wine was started in gives: the system's ANSI code page,
// which reads the stored bytes B9 EA BF, and the short date and long time
// patterns of its regional settings.
struct LocaleCase {
  const char* lang;
  int exit_status;
  const char16_t* name;           // NAZWA as that page reads B9 EA BF
  const char16_t* sent;           // 5 March 2024, 08:05:09
  const char16_t* sent_midnight;  // 31 December 2024, 00:00:00
  const char* startup_error;      // for a page the program has no table of
};

const LocaleCase kLocales[] = {
    {"pl_PL.UTF-8", 0, u"\u0105\u0119\u017c", u"5.03.2024 08:05:09", u"31.12.2024", ""},
    {"ru_RU.UTF-8", 0, u"\u2116\u043a\u0457", u"05.03.2024 08:05:09", u"31.12.2024", ""},
    {"ja_JP.UTF-8", 1, u"", u"", u"",
     "etykiety: error: The system's ANSI code page 932 is not a single-byte Windows code page; "
     "set ETYKIETY_ANSI_CODEPAGE to 874 or 1250 to 1258\r\n"},
};

const LocaleCase* CurrentLocale() {
  const std::optional<std::string> lang = [] {
    wchar_t buffer[256];
    const DWORD length = GetEnvironmentVariableW(L"LANG", buffer, 256);
    return length == 0 ? std::nullopt : std::optional(ToUtf8(FromWide(buffer, length)));
  }();
  for (const LocaleCase& locale : kLocales) {
    if (lang == locale.lang) return &locale;
  }
  ADD_FAILURE() << "LANG is " << lang.value_or("not set")
                << "; the locale cases run under LANG=pl_PL.UTF-8, ru_RU.UTF-8 or ja_JP.UTF-8";
  return nullptr;
}

using ProgramLocale = ProgramTest;

TEST_F(ProgramLocale, AnsiCodePageAndDateTimeFormsFollowTheLocale) {
  const LocaleCase* locale = CurrentLocale();
  ASSERT_NE(locale, nullptr);
  SCOPED_TRACE(locale->lang);
  const Outcome outcome = RunWith(Arguments(u"ETYK baza serwer ANNA tajne"));
  ASSERT_EQ(outcome.exit_status, locale->exit_status) << outcome.err;
  EXPECT_EQ(outcome.err, locale->startup_error);
  if (locale->exit_status != 0) {
    EXPECT_FALSE(FileExists(ToUtf8(output_)));
    return;
  }
  const LabelFile file = Output();
  EXPECT_EQ(file.Header(), (std::vector<std::u16string>{
                               u"BAZA", u"UZYTKOWNIK", u"HASLO", u"ROLA", u"ZAPYTANIE", u"PACZKA",
                               u"NAZWA", u"NAZWA_ROS", u"CENA", u"WYSLANO", u"ILE_ETYK"}));
  // The row whose ILE_ETYK is 0 is left out.
  ASSERT_EQ(file.Rows(), 2u);
  EXPECT_EQ(file.Entry(0, u"NAZWA"), locale->name);
  EXPECT_EQ(file.Entry(0, u"WYSLANO"), locale->sent);
  EXPECT_EQ(file.Entry(1, u"WYSLANO"), locale->sent_midnight);
  // Whatever the locale: numbers with a point, the Cyrillic column recoded
  // through the scratch file, which keeps the last value's bytes.
  EXPECT_EQ(file.Entry(0, u"CENA"), u"1234.5");
  EXPECT_EQ(file.Entry(1, u"CENA"), u"-0.05");
  EXPECT_EQ(file.Entry(0, u"NAZWA_ROS"), u"\u0410\u0431\u0432");
  EXPECT_EQ(file.Entry(1, u"ILE_ETYK"), u"1");
  EXPECT_EQ(ReadFileBytes(ToUtf8(scratch_)), "\xC0\xE1\xE2");
}

TEST_F(ProgramLocale, TheSettingOverridesTheSystemsPage) {
  Environment env = Console();
  env[u"ETYKIETY_ANSI_CODEPAGE"] = u"1252";
  const Outcome outcome = RunWith(Arguments(u"ETYK baza serwer ANNA tajne"), env);
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(Output().Entry(0, u"NAZWA"), u"\u00b9\u00ea\u00bf");
  EXPECT_EQ(Output().Entry(0, u"NAZWA_ROS"), u"\u0410\u0431\u0432");
}

using ProgramJob = ProgramTest;

// Windows' sharing: a file that another program has open is held, and the job
// waits for it. The job's tables (job_test.cpp) judge the file failures of
// this program too, under wine against the real server.
TEST_F(ProgramJob, FilesAnotherProgramHasOpenAreWaitedFor) {
  // A label file that another program holds open: no sharing for the write,
  // so the job waits until the holder lets go. The test lets go itself while
  // the program runs, with no thread of its own (see CapturedStream).
  {
    WriteFileBytes(ToUtf8(output_), "held");
    std::optional<Handle> held(std::in_place,
                               CreateFileW(Wide(output_), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held->Get(), INVALID_HANDLE_VALUE);
    const std::u16string program = U(EtykietyBinary());
    const ULONGLONG start = GetTickCount64();
    RunningProgram running(
        program, Quoted(program) + u" " + Arguments(u"ETYK baza serwer ANNA tajne"), Console());
    Sleep(1000);
    held.reset();
    const Outcome outcome = running.Finish(60000);
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
    EXPECT_GE(took, 900u);
    EXPECT_EQ(Output().Entry(0, u"NAZWA_ROS"), u"\u0410\u0431\u0432");
  }

  // A scratch file that another program holds past the wait ends the export
  // with the sharing violation's text; the label file is left empty.
  {
    WriteFileBytes(ToUtf8(scratch_), "held");
    Handle held(CreateFileW(Wide(scratch_), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.Get(), INVALID_HANDLE_VALUE);
    const ULONGLONG start = GetTickCount64();
    const Outcome outcome = RunWith(Arguments(u"ETYK baza serwer ANNA tajne"));
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_EQ(outcome.exit_status, 2);
    EXPECT_EQ(U(outcome.err), u"etykiety: error: " +
                                  Boxed(u"Cannot create file \"" + scratch_ + u"\". " +
                                        SystemErrorText(ERROR_SHARING_VIOLATION)) +
                                  u"\r\n");
    EXPECT_GE(took, 10000u);
    EXPECT_EQ(ReadFileBytes(ToUtf8(output_)), "");
  }
  EXPECT_EQ(ReadFileBytes(ToUtf8(scratch_)), "held");
}

TEST_F(ProgramJob, Gds32DllIsLoadedByTheSystemsSearchOrNotAtAll) {
  Environment env = Console();
  env[u"ETYKIETY_CLIENT_LIBRARY"] = u"";
  // Nowhere on the search path: a start-up failure before anything is read.
  WriteFileBytes(ToUtf8(output_), "old");
  Outcome outcome = RunWith(Arguments(u"ETYK baza serwer ANNA tajne"), env);
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.err,
            "etykiety: error: InterBase library gds32.dll not found in the path. Please install "
            "InterBase to use this functionality\r\n");
  EXPECT_EQ(ReadFileBytes(ToUtf8(output_)), "old");

  // Its folder on PATH: found by its name alone.
  const std::u16string double_path = U(GDS32_DOUBLE_PATH);
  env[u"PATH"] = double_path.substr(0, double_path.rfind(u'\\')) + u";C:\\windows\\system32";
  outcome = RunWith(Arguments(u"ETYK baza serwer ANNA tajne"), env);
  EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(Output().Rows(), 2u);
}

// Another process's command line as Windows shows it (Task Manager, WMI): the
// process parameters its PEB points to.
std::u16string CommandLineOf(HANDLE process) {
  PROCESS_BASIC_INFORMATION basic{};
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) !=
      0) {
    return u"";
  }
  PEB peb{};
  RTL_USER_PROCESS_PARAMETERS parameters{};
  SIZE_T read = 0;
  if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, &read) ||
      !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, &read)) {
    return u"";
  }
  std::u16string line(parameters.CommandLine.Length / sizeof(char16_t), u'\0');
  if (!ReadProcessMemory(process, parameters.CommandLine.Buffer, line.data(),
                         parameters.CommandLine.Length, &read)) {
    return u"";
  }
  return line;
}

struct WindowSearch {
  DWORD process_id;
  std::vector<HWND> found;
};

// A named CALLBACK, not a lambda: on 32-bit Windows the procedure is __stdcall.
BOOL CALLBACK CollectWindowOfProcess(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->process_id) search->found.push_back(window);
  return TRUE;
}

// The top-level windows of a process, hidden ones included.
std::vector<HWND> WindowsOf(DWORD process_id) {
  WindowSearch search{process_id, {}};
  EnumWindows(CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool ShowsABox(DWORD process_id) {
  for (HWND window : WindowsOf(process_id)) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring_view(name) == L"#32770" && IsWindowVisible(window)) return true;
  }
  return false;
}

// Wine hands its windows to the X window manager, and when one is hidden it
// waits up to 2 s for the manager to confirm; the test display has none. For
// this test's program wine manages the windows itself, so a closing box takes
// the time it would on Windows.
class WineManagesItsOwnWindows {
 public:
  WineManagesItsOwnWindows() {
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Managed", REG_SZ, L"N", 2 * sizeof(wchar_t));
  }
  ~WineManagesItsOwnWindows() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Managed"); }
  WineManagesItsOwnWindows(const WineManagesItsOwnWindows&) = delete;
  WineManagesItsOwnWindows& operator=(const WineManagesItsOwnWindows&) = delete;

 private:
  static constexpr wchar_t kKey[] = L"Software\\Wine\\X11 Driver";
};

// The program in the window form after a refused attach, its first box up,
// on the test's display: the ctest entries of these cases hold the display's
// lock and set ETYKIETY_WINE_WINDOW_TESTS, which the other entries do not.
// Why a case of the program waiting in a box cannot hold under qemu-i386.
const char* WhyNotUnderEmulation(std::string_view test) {
  if (test == "ThePasswordIsMaskedInTheCommandLineOthersRead") {
    // The wine server reads another process's memory at the host's
    // addresses, which qemu offsets by its guest base.
    return "another process's memory reads at offset addresses";
  }
  // The request starts the forced end's thread, which stops the main thread
  // when the orderly end takes longer than its delay, as it may under
  // emulation on a busy machine; the stop's signal then runs with the other
  // thread's thread-local storage, and the two wait for each other.
  return "a second thread of a process shares the first one's thread-local storage";
}

class ProgramWaitingInABox : public ProgramTest {
 protected:
  void SetUp() override {
    wchar_t flag[4];
    if (GetEnvironmentVariableW(L"ETYKIETY_WINE_WINDOW_TESTS", flag, 4) == 0) {
      GTEST_SKIP() << "the window form runs in the entries that hold the display";
    }
    // Neither case can hold where wine's 32-bit side runs under qemu-i386: it
    // says why ("NOT RUN", which its ctest entry reports as skipped) before
    // the program is started.
    if (UnderI386Emulation()) {
      std::printf(
          "NOT RUN under qemu-i386: %s\n",
          WhyNotUnderEmulation(testing::UnitTest::GetInstance()->current_test_info()->name()));
      GTEST_SKIP();
    }
    Environment env = Console();
    env[u"ETYKIETY_UI"] = u"window";
    WriteFileBytes(ToUtf8(output_), "old");
    running_ = std::make_unique<RunningProgram>(program_, CommandLine(u"wrong"), env);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ShowsABox(running_->Id()) && std::chrono::steady_clock::now() < deadline) Sleep(50);
    ASSERT_TRUE(ShowsABox(running_->Id())) << "no box came";
  }

  std::u16string CommandLine(const std::u16string& password) const {
    return Quoted(program_) + u" " + Arguments(u"ETYK baza serwer ANNA " + password);
  }

  const WineManagesItsOwnWindows unmanaged_;
  const std::u16string program_ = U(EtykietyBinary());
  std::unique_ptr<RunningProgram> running_;
};

TEST_F(ProgramWaitingInABox, ThePasswordIsMaskedInTheCommandLineOthersRead) {
  // The password as one "*" per character, everything else as it was given.
  EXPECT_EQ(CommandLineOf(running_->Process()), CommandLine(u"*****"));
}

TEST_F(ProgramWaitingInABox, TheSessionsEndClosesTheBoxAndEndsTheProcess) {
  using std::chrono::steady_clock;
  // The end of the session, as Windows announces it to a program's top-level
  // windows at log-off; here to the main window alone, which is the one that
  // answers it (wine's own window of the thread takes seconds over it).
  const auto sent = steady_clock::now();
  for (HWND window : WindowsOf(running_->Id())) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring_view(name) != L"EtykietyMainWindow") continue;
    // ENDSESSION_LOGOFF is the top bit: LPARAM is 32 bits wide on 32-bit Windows.
    const auto logoff = static_cast<LPARAM>(static_cast<ULONG_PTR>(ENDSESSION_LOGOFF));
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, logoff, SMTO_ABORTIFHUNG, 5000, nullptr);
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, logoff, SMTO_ABORTIFHUNG, 5000, nullptr);
  }
  EXPECT_TRUE(running_->Ended(10000));
  const auto took = steady_clock::now() - sent;
  const Outcome outcome = running_->Finish(10000);
  EXPECT_EQ(outcome.exit_status, 2);
  EXPECT_LT(took, std::chrono::seconds(1));
  // The waiting box closed; its text and the second box's went to standard
  // error, and no window stayed.
  EXPECT_EQ(outcome.err,
            "etykiety: Your user name and password are not defined. Ask your database "
            "administrator to set up a Firebird login\r\n"
            "etykiety: Brak dost\xC4\x99pu do bazy serwer:baza\r\n");
  EXPECT_EQ(ReadFileBytes(ToUtf8(output_)), "old");
}

}  // namespace
