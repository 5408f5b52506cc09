// The POSIX half of the tests' helpers: folders, the environment, child
// processes. test_support_common.cpp holds the half both systems share.
#include "tests/test_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "text/utf.h"

// Runs programs as child processes, collects what they write, and ties folders, variables, sockets
// and processes to the life of an object. StartChild does the forking for RunProgram,
// RunProgramIntoBrokenPipe and BackgroundProgram. They pass it close-on-exec descriptors and then
// close their own writing ends, without which a reader would never see the end of the output. The
// child leads a process group, so a kill of the negative pid reaches what it started as well. The
// TestServer functions write SQL scripts and run isql-fb on them through RunProgram.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "etykiety-test.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure instead of throwing, and an exception leaving a
  // destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::~ScopedEnv() {
  // Goes backwards so that a variable set twice gets its first value back. With A at "x", then set
  // to "1" and "2", the saved values are "x" and "1"; undoing "1" and then "x" ends at "x".
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second) {
      setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      unsetenv(it->first.c_str());
    }
  }
}

void ScopedEnv::Set(const char* name, const char* value) {
  const char* old = std::getenv(name);
  // Copied before the change, because setenv may invalidate the pointer from getenv. An unset
  // variable is saved as nullopt, which differs from an empty one.
  saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

namespace {

// Runs in the forked child and never returns. It leaves through _exit, which skips the exit
// handlers and the buffered output copied from the test program.
[[noreturn]] void ExecChild(const std::vector<std::string>& argv,
                            const std::map<std::string, std::string>& env, const std::string& cwd) {
  for (const auto& [name, value] : env) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  // The test sees a failed chdir as exit status 126 and a failed execv as 127, the numbers a shell
  // uses.
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
  // A runner that ignores these (a background job of a script) must not pass
  // that on: the programs under test are to meet them as a user sends them.
  for (int number : {SIGTERM, SIGINT, SIGHUP}) signal(number, SIG_DFL);
  // These pointers lead into argv's strings, which live until execv replaces the process. execv
  // needs the closing null and does not search PATH, so argv[0] must be a path.
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

}  // namespace

pid_t StartChild(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env, const std::string& cwd, int out_fd,
                 int err_fd) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // A process group of its own, so that the programs it starts in turn (the
    // program under x_probe, wine's) end with it when a test kills the group.
    setpgid(0, 0);
    // The copies made by dup2 do not carry the close-on-exec flag, so they stay open in the
    // program while the originals close.
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    const int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    ExecChild(argv, env, cwd);
  }
  setpgid(pid, pid);  // also here, so that it holds before either side goes on
  return pid;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv,
                                     const std::map<std::string, std::string>& env) {
  int out_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = StartChild(argv, env, "", out_pipe[1], out_pipe[1]);
  close(out_pipe[1]);
  out_fd_ = out_pipe[0];
}

BackgroundProgram::~BackgroundProgram() {
  // A set status means that Wait has already reaped the process. Its pid may by then belong to
  // another one, so it must be neither killed nor waited for again.
  if (!status_) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
}

// True means that the pipe is still open, not that something was read: it is also the answer when
// the deadline passes.
bool BackgroundProgram::ReadSome(std::chrono::steady_clock::time_point deadline) {
  if (out_fd_ < 0) return false;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
  pollfd fd = {out_fd_, POLLIN, 0};
  // Clamped at zero because poll takes a negative timeout as no limit. With the deadline past, it
  // only looks at what is already there.
  if (poll(&fd, 1, static_cast<int>(std::max<long long>(0, left))) <= 0) return true;
  char buffer[4096];
  const ssize_t n = read(out_fd_, buffer, sizeof buffer);
  if (n <= 0) {
    close(out_fd_);
    out_fd_ = -1;
    // A last line without a newline still counts as a line.
    if (!pending_.empty()) lines_.push_back(std::move(pending_));
    pending_.clear();
    return false;
  }
  pending_.append(buffer, static_cast<size_t>(n));
  size_t end;
  // Moves complete lines out and keeps the rest for the next read: "ab\ncd" adds the line "ab" and
  // leaves "cd" pending.
  while ((end = pending_.find('\n')) != std::string::npos) {
    lines_.push_back(pending_.substr(0, end));
    pending_.erase(0, end + 1);
  }
  return true;
}

std::optional<std::string> BackgroundProgram::NextLine(const std::string& prefix,
                                                       std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Lines that do not match are passed over for good, so a later call with another prefix will
    // not find them. LinesStartingWith still does.
    for (; next_line_ < lines_.size(); ++next_line_) {
      if (lines_[next_line_].rfind(prefix, 0) == 0) return lines_[next_line_++];
    }
    // The deadline is checked before reading, so a timeout of zero searches only the lines already
    // read.
    if (std::chrono::steady_clock::now() >= deadline || !ReadSome(deadline)) {
      if (next_line_ < lines_.size()) continue;  // the last read may have brought it
      return std::nullopt;
    }
  }
}

std::optional<int> BackgroundProgram::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The status is kept, so a second call returns it at once.
  while (!status_) {
    // Keep the pipe drained, so that the program never blocks on a full pipe.
    const bool open = ReadSome(
        std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(50)));
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Death by a signal is reported as a shell does it: SIGTERM (15) gives 143.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // What is still on its way, for half a second at most: a process the
      // program started may keep the output open after the program has ended.
      const auto drained = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      while (std::chrono::steady_clock::now() < drained && ReadSome(drained)) {
      }
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    // With the output closed ReadSome returns at once, and without this pause the loop would spin
    // until the program ends.
    if (!open) usleep(20000);
  }
  return status_;
}

std::vector<std::string> BackgroundProgram::LinesStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const auto& line : lines_) {
    // rfind with position 0 compares only at the start of the line. An empty prefix matches every
    // line.
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

std::string BackgroundProgram::Transcript() const {
  std::string text;
  for (const auto& line : lines_) text += "  | " + line + "\n";
  // Includes the unfinished line, often the most telling one when a program hangs.
  if (!pending_.empty()) text += "  | " + pending_ + "\n";
  return text;
}

ProcessResult RunProgram(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env, const std::string& cwd,
                         int timeout_s) {
  ProcessResult result;
  int out_pipe[2];
  int err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = StartChild(argv, env, cwd, out_pipe[1], err_pipe[1]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  // Both pipes are polled together. Reading one to its end first could leave the program blocked
  // on the other once that is full.
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  // The loop ends when both outputs close, not when the program exits. A process it started that
  // keeps one open holds the loop until the deadline.
  int open_count = 2;
  bool timed_out = false;
  while (open_count > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) < 0) break;
    for (auto& fd : fds) {
      if (fd.fd < 0 || fd.revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fd.fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fd.fd);
        // poll ignores a negative descriptor, so the closed pipe is not reported again.
        fd.fd = -1;
        --open_count;
      } else {
        (fd.fd == out_pipe[0] ? result.out : result.err).append(buffer, static_cast<size_t>(n));
      }
    }
  }
  // Must come before waitpid below, which would otherwise wait for a program that is still
  // running.
  if (timed_out) kill(-pid, SIGKILL);
  for (auto& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // After a timeout or death by a signal the status keeps its default of -1.
  if (!timed_out && WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  return result;
}

ProcessResult RunProgramIntoBrokenPipe(const std::vector<std::string>& argv,
                                       const std::map<std::string, std::string>& env,
                                       const std::string& cwd) {
  int out_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Closed before the program starts, so its very first write already meets a broken pipe.
  close(out_pipe[0]);
  // Standard error goes to a file, which needs no reader while waitpid blocks. So cwd must name a
  // writable folder here.
  const std::string err_path = cwd + "/broken-pipe-stderr.txt";
  const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (err_fd < 0) throw std::runtime_error("cannot create " + err_path);
  const pid_t pid = StartChild(argv, env, cwd, out_pipe[1], err_fd);
  close(out_pipe[1]);
  close(err_fd);
  int status = 0;
  waitpid(pid, &status, 0);
  ProcessResult result;
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = ReadFileBytes(err_path);
  unlink(err_path.c_str());
  return result;
}

SilentServer::SilentServer() {
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  // The port stays zero, which lets the system pick a free one; getsockname then reads it back for
  // Host.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listen_fd_, 16) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot listen on the loopback");
  }
  port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
  for (int fd : connections_) close(fd);
  close(listen_fd_);
}

std::string SilentServer::Host() const { return "localhost/" + std::to_string(port_); }

bool SilentServer::WaitForConnection(std::chrono::milliseconds timeout) {
  pollfd fd = {listen_fd_, POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
  const int connection = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return false;
  // Kept open until the destructor. Closing it would show the client an end of stream instead of
  // silence.
  connections_.push_back(connection);
  return true;
}

std::string TestServer::Isql(const std::string& script, const std::string& database) {
  TempDir dir;
  const std::string input = dir.File("script.sql");
  WriteFileBytes(input, script);
  // -b makes isql stop at the first error and exit with a failure, which the check on the exit
  // status relies on.
  std::vector<std::string> argv = {"/usr/bin/isql-fb", "-q",       "-b", "-user", "SYSDBA",
                                   "-password",        Password(), "-i", input};
  // Without a database argument the script has to connect or create one itself, as
  // CreateDatabase's does.
  if (!database.empty()) argv.push_back(Host() + ":" + database);
  // isql converts nothing when it runs in the C locale and no charset is asked for.
  const ProcessResult result = RunProgram(argv, {{"LC_ALL", "C"}, {"ISC_USER", ""}});
  EXPECT_EQ(result.exit_status, 0) << "isql-fb failed:\n" << result.out << result.err;
  return result.out + result.err;
}

std::string TestServer::CreateDatabase(const std::string& name, const std::string& script,
                                       int dialect, const std::string& character_set) {
  // The process id keeps test processes running side by side apart: "labels" in process 4711
  // becomes "labels_4711.fdb". Within one process each name can be used once.
  const std::string path = Dir() + "/" + name + "_" + std::to_string(getpid()) + ".fdb";
  // SET NAMES has to precede CREATE DATABASE, since it applies to the connection which that
  // statement opens.
  const std::string names = character_set == "NONE" ? "" : "SET NAMES " + character_set + ";\n";
  Isql(names + "SET SQL DIALECT " + std::to_string(dialect) + ";\nCREATE DATABASE '" + Host() +
       ":" + path + "' USER 'SYSDBA' PASSWORD '" + Password() + "' DEFAULT CHARACTER SET " +
       character_set + ";\n" + script);
  return path;
}

// Taken from strerror and not written out, so that the expected text follows the system's own
// wording.
std::u16string MissingFolderText() { return FromUtf8(std::strerror(ENOENT)); }
std::u16string FolderAsFileText() { return FromUtf8(std::strerror(EISDIR)); }
std::u16string FileInUseText() { return FromUtf8(std::strerror(EBUSY)); }
