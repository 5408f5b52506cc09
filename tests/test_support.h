#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv();
  /// Sets `name` to `value`, or unsets it for nullptr.
  void Set(const char* name, const char* value);

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

/// POSIX only: starts argv[0] with argv, the environment changed by `env` (an empty value
/// unsets the variable), in `cwd` when given, standard input from /dev/null and
/// standard output and error on `out_fd` and `err_fd` (the same descriptor
/// merges them), in a process group of its own (its pid); returns its pid. The
/// descriptors should be close-on-exec so that only the child's copies stay
/// open in it.
pid_t StartChild(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env, const std::string& cwd, int out_fd,
                 int err_fd);

/// A program running in the background, standard output and error merged into
/// one stream that the test reads line by line. Killed, with its process group
/// (what it started in turn), and reaped when dropped.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::vector<std::string>& argv,
                    const std::map<std::string, std::string>& env = {});
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  /// The next line, after the last one this returned, that starts with
  /// `prefix`; nothing when none comes within `timeout`.
  std::optional<std::string> NextLine(const std::string& prefix, std::chrono::milliseconds timeout);

  /// Waits for the program to end: its exit status, or nothing when it is
  /// still running after `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout);

  /// Every line read so far that starts with `prefix`, wherever NextLine stands.
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const;

  /// Everything the program wrote so far, for failure messages.
  std::string Transcript() const;

  /// The process's id, for signals.
  pid_t Pid() const { return pid_; }

 private:
  // Reads what has arrived, waiting at most until `deadline`; false at end of output.
  bool ReadSome(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int out_fd_ = -1;
  std::string pending_;
  std::vector<std::string> lines_;
  size_t next_line_ = 0;
  std::optional<int> status_;
};

/// What a finished child process left.
struct ProcessResult {
  int exit_status = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

/// POSIX only: runs a program with the given arguments (argv[0] is the program), with the
/// environment changed by `env` (an empty value unsets the variable), in `cwd`
/// when given, and with standard input on /dev/null. Waits at most timeout_s seconds.
ProcessResult RunProgram(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {},
                         const std::string& cwd = "", int timeout_s = 120);

/// POSIX only: runs a program as RunProgram does, with standard output a pipe
/// whose reading end is closed before the program starts; `out` stays empty.
ProcessResult RunProgramIntoBrokenPipe(const std::vector<std::string>& argv,
                                       const std::map<std::string, std::string>& env,
                                       const std::string& cwd);

/// A port on the loopback that takes connections and never answers, as a
/// database server that has stopped responding. Closed when dropped.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  /// "localhost/PORT": the program's host argument.
  std::string Host() const;
  /// True once a client has connected (since the last such answer), waiting
  /// at most `timeout`.
  bool WaitForConnection(std::chrono::milliseconds timeout);

 private:
  int listen_fd_ = -1;
  int port_ = 0;
  std::vector<int> connections_;
};

/// The built etykiety program.
std::string EtykietyBinary();

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

/// The private test server that tests/fbserver started (see its coordinates in
/// the environment): the Firebird 3 one, or with ETYKIETY_TEST_SERVER=firebird4
/// the Firebird 4 one (tests/fbserver --firebird 4). Each accessor fails the
/// test when the variable is missing.
struct TestServer {
  static int Version();           // 3 or 4
  static std::string Host();      // localhost/PORT
  static std::string Password();  // SYSDBA's password
  static std::string Dir();       // a folder for databases
  static std::string Pid();       // the server process's id
  /// POSIX only: runs SQL through isql-fb on the server as SYSDBA (database given in the
  /// script or by `database`); returns isql's output; fails the test on error.
  static std::string Isql(const std::string& script, const std::string& database = "");
  /// POSIX only: creates a database of this test process's own, `name` and the
  /// process id in Dir(), in SQL dialect `dialect` with no default character
  /// set, and runs `script` in it; returns its server-side path. With a
  /// `character_set` other than NONE, the database's default set is that one
  /// and the script runs through a connection in it, as a tool of today's
  /// would make and fill it.
  static std::string CreateDatabase(const std::string& name, const std::string& script,
                                    int dialect = 3, const std::string& character_set = "NONE");
};

/// A label source far longer than any test waits for: the procedure DUZO
/// (NAZWA, ILE_ETYK), two million rows made by the server as they are fetched.
inline constexpr char kManyRowsProcedure[] =
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE DUZO RETURNS (NAZWA VARCHAR(20), ILE_ETYK INTEGER) AS\n"
    "DECLARE I INTEGER = 0;\n"
    "BEGIN WHILE (I < 2000000) DO BEGIN I = I + 1; NAZWA = 'wiersz ' || I; ILE_ETYK = 1;\n"
    "SUSPEND; END END^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

/// The system's texts for the file failures the tests provoke: a folder on
/// the path that does not exist, and a folder opened as a file.
std::u16string MissingFolderText();
std::u16string FolderAsFileText();
/// The system's text with which the program gives up a file that another run
/// or program still holds after the wait.
std::u16string FileInUseText();

/// Windows only: whether this is a 32-bit test program under wine whose 32-bit
/// side qemu-i386 emulates (tests/wineprefix sets ETYKIETY_WINE32_EMULATION).
/// A process there keeps its threads' thread-local storage apart only while
/// it runs one thread (docs/testing.md).
bool UnderI386Emulation();

/// UTF-16 text as UTF-16LE bytes.
std::string Utf16Le(const std::u16string& text);
