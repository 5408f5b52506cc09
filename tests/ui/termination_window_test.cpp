// The built etykiety in the window form, ended from outside wherever it
// stands: SIGTERM, SIGINT and SIGHUP while it attaches, while it fetches rows,
// while a message box waits and in the window that stays after a failure; and
// the display going away under it. The signal cases run under x_probe on the
// shared display; the display cases each start an X server of their own and
// kill it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/test_support.h"
#include "tests/ui/x_session.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kAppear = seconds(30);

// By default each of these signals would kill the process outright; the test expects "exit 2"
// instead, so the program has to handle them.
const struct {
  int number;
  const char* name;
} kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

// An array and not a pointer, because the masking test takes its length with sizeof. The space in
// it shows that the argument is masked as a whole.
const char kPassword[] = "zle haslo";

enum class State { kAttaching, kFetching, kInABox, kInTheStayingWindow };

// One row of the tests' tables: how far to bring the program, what to call that in a failure
// message, and what must be left on disk.
struct StateCase {
  State state;
  const char* name;
  const char* label_file;  // what the label file, "old" before, holds afterwards
};
constexpr StateCase kAttaching = {State::kAttaching, "attaching", "old"};
// Empty and not "old": the export has already replaced the file when the program is stopped, and
// no rows may turn up in it.
constexpr StateCase kFetching = {State::kFetching, "fetching", ""};
constexpr StateCase kInABox = {State::kInABox, "in the first box of a refused attach", "old"};
constexpr StateCase kInTheStayingWindow = {State::kInTheStayingWindow,
                                           "in the window after a failure", "old"};

class WindowTermination : public DisplayTest {
 protected:
  // An export of DUZO must outlast the waiting in WaitForTheExport, or the fetching cases stop at
  // their "ended by itself" assertion.
  static void SetUpTestSuite() {
    database_ = TestServer::CreateDatabase("window_termination", kManyRowsProcedure);
  }

  // The eight arguments: the operation, the host and the password vary.
  std::vector<std::string> Argv(const std::string& code, const std::string& host,
                                const std::string& password) const {
    // The program's path is element 0, which puts the password at index 5; the masking test relies
    // on that.
    return {EtykietyBinary(), code, database_, host, "SYSDBA", password, Scratch(), Output(), ""};
  }

  // The arguments that bring the program to the state; `silent_host` is a
  // server that does not answer.
  std::vector<std::string> ArgvFor(State state, const std::string& silent_host) const {
    // Without a default label the compiler can warn when a State is added and not handled here.
    switch (state) {
      case State::kAttaching:
        // The connection is made but never answered, so the attach goes on until the program is
        // stopped.
        return Argv("DUZO", silent_host, TestServer::Password());
      case State::kFetching:
        return Argv("DUZO", TestServer::Host(), TestServer::Password());
      case State::kInABox:
        // The server refuses this password, and the first box then waits for an answer.
        return Argv("DUZO", TestServer::Host(), kPassword);
      case State::kInTheStayingWindow:
        break;
    }
    // The attach succeeds and the unknown name fails the job: one box, then the window that stays.
    return Argv("NIE_MA", TestServer::Host(), TestServer::Password());
  }
  std::string Output() const { return dir_.File("out.csv"); }
  std::string Scratch() const { return dir_.File("scratch.txt"); }

  // A fresh map on each call, so a test can add its own DISPLAY without touching the other runs.
  static std::map<std::string, std::string> WindowForm() {
    return {{"ETYKIETY_UI", "window"}, {"LC_ALL", "pl_PL.UTF-8"}};
  }

  // Waits until the export has created the label file over "old", then a
  // little more, so that rows are being fetched.
  bool WaitForTheExport() const {
    const auto deadline = Clock::now() + kAppear;
    // The caller must have written "old" before starting the program; with any other content the
    // loop ends at once and proves nothing.
    while (ReadFileBytes(Output()) == "old") {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(milliseconds(10));
    }
    std::this_thread::sleep_for(milliseconds(200));
    return true;
  }

  static std::string database_;
  TempDir dir_;
};

std::string WindowTermination::database_;

// Three signals in each of four states make twelve runs, each with a new process.
TEST_F(WindowTermination, ASignalEndsTheProcessWithinASecondWhereverItWaits) {
  SilentServer silent;
  for (const StateCase& state : {kAttaching, kFetching, kInABox, kInTheStayingWindow}) {
    for (const auto& signal : kSignals) {
      SCOPED_TRACE(std::string(signal.name) + " " + state.name);
      // Written again for every run, since a fetching run leaves the file empty.
      WriteFileBytes(Output(), "old");
      auto probe = StartUnderProbe(ArgvFor(state.state, silent.Host()), WindowForm());
      // The signal must reach the program itself and not x_probe, which started it.
      const auto pid = ProbedPid(*probe, kAppear);
      ASSERT_TRUE(pid) << probe->Transcript();

      switch (state.state) {
        case State::kAttaching:
          // Once the connection is seen, start-up is over and the program is inside the attach.
          ASSERT_TRUE(silent.WaitForConnection(kAppear)) << probe->Transcript();
          break;
        case State::kFetching:
          ASSERT_TRUE(WaitForTheExport()) << probe->Transcript();
          break;
        case State::kInABox:
          ASSERT_TRUE(NextMappedWindow(*probe, kAppear)) << probe->Transcript();
          break;
        case State::kInTheStayingWindow: {
          const auto box = NextMappedWindow(*probe, kAppear);
          ASSERT_TRUE(box) << probe->Transcript();
          // The error box has to be closed first; only then does the main window come up.
          PressKey(box->id, "Return");
          const auto window = NextMappedWindow(*probe, kAppear);
          ASSERT_TRUE(window) << probe->Transcript();
          EXPECT_EQ(window->name, "Etykiety");
          break;
        }
      }
      // A wait of zero only looks. Without this check a program that had already failed by itself,
      // also with status 2, would pass for one ended by the signal.
      ASSERT_FALSE(probe->Wait(milliseconds(0))) << "ended by itself: " << probe->Transcript();

      const auto start = Clock::now();
      kill(*pid, signal.number);
      // Longer than the second allowed below, so that a slow end is reported with its time and not
      // as a program still running.
      const auto exit_line = probe->NextLine("exit ", seconds(5));
      const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
      ASSERT_TRUE(exit_line) << "still running: " << probe->Transcript();
      EXPECT_EQ(*exit_line, "exit 2") << probe->Transcript();
      EXPECT_LT(took, milliseconds(1000));
      EXPECT_EQ(ReadFileBytes(Output()), state.label_file);
      // The program has ended by now; this lets x_probe finish too before the next run starts.
      probe->Wait(seconds(5));
    }
  }
}

// The refused attach leaves a box open, which keeps the process alive while its command line is
// read.
TEST_F(WindowTermination, ThePasswordIsMaskedInTheProcessListWhileABoxWaits) {
  auto probe = StartUnderProbe(Argv("DUZO", TestServer::Host(), kPassword), WindowForm());
  const auto pid = ProbedPid(*probe, kAppear);
  ASSERT_TRUE(pid) << probe->Transcript();
  ASSERT_TRUE(NextMappedWindow(*probe, kAppear)) << probe->Transcript();

  const std::string cmdline = ReadFileBytes("/proc/" + std::to_string(*pid) + "/cmdline");
  std::vector<std::string> shown;
  // Arguments are separated by zero bytes. With "a", 0, "bc", 0 the loop takes "a" at 0 and "bc"
  // at 2, then stops at 5, the size. Two zero bytes in a row give an empty argument, which is
  // kept.
  for (size_t at = 0; at < cmdline.size(); at = cmdline.find('\0', at) + 1) {
    shown.push_back(cmdline.substr(at, cmdline.find('\0', at) - at));
  }
  std::vector<std::string> expected = Argv("DUZO", TestServer::Host(), kPassword);
  // One asterisk for each character: sizeof counts the closing zero byte, so 10 - 1 = 9.
  expected[5] = std::string(sizeof kPassword - 1, '*');
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(cmdline.find("haslo"), std::string::npos);
}

// An X server of the test's own, which the test may kill.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int out_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // -displayfd 1: the server picks a free display and says its number once
    // it takes connections.
    pid_ = StartChild({"/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset",
                       "-screen", "0", "1024x768x24"},
                      {}, "", out_pipe[1], null_fd);
    // With the parent's copy of the write end closed, a server that dies early ends the read below
    // at once instead of after the time limit.
    close(out_pipe[1]);
    close(null_fd);
    std::string number;
    char c;
    // The number is read byte by byte up to the line end: "99" gives the name ":99". On a timeout,
    // which counts anew for each byte, or at end of file, the name stays ":", and the test checks
    // for that.
    pollfd fd = {out_pipe[0], POLLIN, 0};
    while (poll(&fd, 1, 20000) > 0 && read(out_pipe[0], &c, 1) == 1 && c != '\n') number += c;
    close(out_pipe[0]);
    name_ = ":" + number;
  }
  ~PrivateDisplay() { Kill(); }
  // A copy would hold the same process id, and its destructor would kill that process a second
  // time.
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  const std::string& Name() const { return name_; }

  // May be called twice, by the test and then by the destructor: pid_ becomes -1, so a later call
  // cannot hit a process that has been given the same number. waitpid makes sure the server is
  // gone on return.
  void Kill() {
    if (pid_ < 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Runs xdotool on this display; its standard output.
  std::string Xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"/usr/bin/xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProcessResult result = RunProgram(argv, {{"DISPLAY", name_}}, "", 30);
    // Does not stop the test: the output is returned all the same, and the caller has to check it.
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
  }

  // The first visible window of that name, once there is one.
  std::string WaitForWindow(const std::string& name) const {
    // --sync makes xdotool wait for a match. It prints one id per line; with no output the result
    // is empty, which callers test for.
    const std::string out = Xdotool({"search", "--sync", "--onlyvisible", "--name", name});
    return out.substr(0, out.find('\n'));
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

TEST_F(WindowTermination, ALostDisplayEndsTheProcessAsAFailedJob) {
  for (const StateCase& state : {kInABox, kInTheStayingWindow, kFetching}) {
    SCOPED_TRACE(state.name);
    // A server for each round, as each round kills its own. Declared before the program, it is
    // destroyed after it.
    PrivateDisplay display;
    ASSERT_NE(display.Name(), ":");
    WriteFileBytes(Output(), "old");
    std::map<std::string, std::string> env = WindowForm();
    env["DISPLAY"] = display.Name();
    // Started directly and not under x_probe, so the status and the transcript are the program's
    // own. None of these states uses the silent server, hence no host.
    BackgroundProgram program(ArgvFor(state.state, ""), env);
    switch (state.state) {
      case State::kInABox:
        ASSERT_NE(display.WaitForWindow("^etykiety$"), "");
        break;
      case State::kInTheStayingWindow: {
        const std::string box = display.WaitForWindow("^etykiety$");
        // The key goes to whichever window has the focus, and no window manager runs on this
        // display to give it to the box.
        display.Xdotool({"windowfocus", "--sync", box});
        display.Xdotool({"key", "Return"});
        ASSERT_NE(display.WaitForWindow("^Etykiety$"), "");
        break;
      }
      default:
        ASSERT_TRUE(WaitForTheExport()) << program.Transcript();
        break;
    }
    ASSERT_FALSE(program.Wait(milliseconds(0))) << "ended by itself: " << program.Transcript();

    // The time taken includes killing the server and reaping it.
    const auto start = Clock::now();
    display.Kill();
    const auto status = program.Wait(seconds(5));
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    ASSERT_TRUE(status) << "still running: " << program.Transcript();
    EXPECT_EQ(*status, 2) << program.Transcript();
    EXPECT_LT(took, milliseconds(1000));
    EXPECT_EQ(ReadFileBytes(Output()), state.label_file);
    // Compared whole, so the message must come once and alone. The leading "  | " is added by the
    // transcript. The other states have shown a failure before this, and their output is not
    // checked.
    if (state.state == State::kFetching) {
      EXPECT_EQ(program.Transcript(), "  | etykiety: error: Lost the connection to the display \"" +
                                          display.Name() + "\".\n");
    }
  }
}

}  // namespace
