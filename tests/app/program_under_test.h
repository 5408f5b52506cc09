#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/test_support.h"

/// A file failure as the program's message names it: by its system's text.
enum class FileFault {
  kMissingFolder,     // a folder on the path does not exist (also the empty path)
  kPermissionDenied,  // a read-only file asked for writing
  kNameTooLong,       // a name part longer than the file system takes
  kInUse,             // held by this run, or by another past the wait
};

/// A build of the program that the job's tables judge, run as a process
/// against the private server in the console form, with Windows-1250 as the
/// ANSI code page and Polish regional settings: the Linux program as it is,
/// or a Windows one under wine of its bitness, which reaches the server
/// through gds32.dll for wine (tests/wine_gds32). What a run left is given in
/// the terms of the program's system.
class ProgramUnderTest {
 public:
  virtual ~ProgramUnderTest() = default;

  /// True for a Windows program: a row that cannot hold there says so.
  virtual bool IsWindows() const = 0;

  /// Runs the program with `args` after its name, `env` added to its settings
  /// (an empty value removes one), in `cwd`; `prefix` goes before it, as a
  /// program that starts it (setpriv, a shell). Standard error with LF line
  /// ends; standard output as the program wrote it.
  virtual ProcessResult Run(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env, const std::string& cwd,
                            const std::vector<std::string>& prefix = {}) const = 0;

  /// Runs it as Run does, with standard output a pipe whose reading end is
  /// closed before the program starts; `out` stays empty.
  virtual ProcessResult RunIntoBrokenPipe(const std::vector<std::string>& args,
                                          const std::string& cwd) const = 0;

  /// An absolute path as the program takes it in an argument and shows it in
  /// its messages; any other argument (a device's name) as it is.
  virtual std::string Path(const std::string& path) const = 0;

  /// The system's text for `fault` as the program's message ends with it,
  /// its period included.
  virtual std::string Text(FileFault fault) const = 0;
};

/// The build this test process judges: ETYKIETY_PROGRAM_UNDER_TEST names it,
/// "linux" (the default), "wine64" or "wine32".
const ProgramUnderTest& ProgramForThisRun();

/// The Linux form, and the Windows form for a bitness (64 or 32); each
/// system's file.
const ProgramUnderTest& LinuxProgram();
const ProgramUnderTest& WindowsProgramUnderWine(int bits);
