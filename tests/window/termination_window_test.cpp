// The built etykiety in the window form, ended from outside wherever it
// stands: SIGTERM, SIGINT and SIGHUP while it attaches, while it fetches rows,
// while a message box waits and in the window that stays after a failure. The
// cases run under x_probe on the shared display.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/test_support.h"
#include "tests/window/x_session.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// Brings the program to one of four waiting states, sends it a signal and checks the exit line,
// the time that took and what is left in the label file. Each state has two halves that must
// agree: ArgvFor picks the arguments that lead there, and the switch in the first test waits until
// the program has arrived. The suite shares one database, made before the first test, while each
// test has its own folder for the label file. The second test uses the same fixture to read the
// program's command line while a box is open.
constexpr milliseconds kAppear = seconds(30);

const struct {
  int number;
  const char* name;
} kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

// Wrong on purpose: it brings up the box of a refused attach. It is an array, not a pointer, so
// that sizeof kPassword - 1 gives its length, 9.
const char kPassword[] = "zle haslo";

enum class State { kAttaching, kFetching, kInABox, kInTheStayingWindow };

struct StateCase {
  State state;
  const char* name;
  const char* label_file;  // what the label file, "old" before, holds afterwards
};
constexpr StateCase kAttaching = {State::kAttaching, "attaching", "old"};
// By the time of the signal the export has replaced "old", and the file must end up empty, not
// with part of the rows.
constexpr StateCase kFetching = {State::kFetching, "fetching", ""};
constexpr StateCase kInABox = {State::kInABox, "in the first box of a refused attach", "old"};
constexpr StateCase kInTheStayingWindow = {State::kInTheStayingWindow,
                                           "in the window after a failure", "old"};

class WindowTermination : public DisplayTest {
 protected:
  // Runs once, before any test object exists. The pid in the file name keeps apart runs that share
  // a server.
  static void SetUpTestSuite() {
    database_ = TestServer::Dir() + "/window_termination_" + std::to_string(getpid()) + ".fdb";
    // SET TERM makes ^ the terminator, so that the semicolons in the procedure's body do not end
    // the statement early. Two million rows keep the fetch going long enough for a signal to
    // arrive in the middle.
    TestServer::Isql("CREATE DATABASE '" + TestServer::Host() + ":" + database_ +
                     "' USER 'SYSDBA' PASSWORD '" + TestServer::Password() +
                     "' DEFAULT CHARACTER SET NONE;\n"
                     "SET TERM ^ ;\n"
                     "CREATE PROCEDURE DUZO RETURNS (NAZWA VARCHAR(20), ILE_ETYK INTEGER) AS\n"
                     "DECLARE I INTEGER = 0;\n"
                     "BEGIN WHILE (I < 2000000) DO BEGIN I = I + 1; NAZWA = 'wiersz ' || I;\n"
                     "ILE_ETYK = 1; SUSPEND; END END^\n"
                     "SET TERM ; ^\n"
                     "COMMIT;\n");
  }

  // The eight arguments: the operation, the host and the password vary.
  std::vector<std::string> Argv(const std::string& code, const std::string& host,
                                const std::string& password) const {
    // The password is element 5, counting the binary as 0; the masking test relies on that place.
    return {EtykietyBinary(), code,     database_,     host, "SYSDBA",
            password,         Scratch(), Output(),     ""};
  }

  // The arguments that bring the program to the state; `silent_host` is a
  // server that does not answer.
  std::vector<std::string> ArgvFor(State state, const std::string& silent_host) const {
    switch (state) {
      case State::kAttaching:
        return Argv("DUZO", silent_host, TestServer::Password());
      case State::kFetching:
        return Argv("DUZO", TestServer::Host(), TestServer::Password());
      case State::kInABox:
        return Argv("DUZO", TestServer::Host(), kPassword);
      case State::kInTheStayingWindow:
        break;
    }
    // The password is right here, so the attach is not what fails: the set-up creates no procedure
    // NIE_MA.
    return Argv("NIE_MA", TestServer::Host(), TestServer::Password());
  }
  std::string Output() const { return dir_.File("out.csv"); }
  std::string Scratch() const { return dir_.File("scratch.txt"); }

  static std::map<std::string, std::string> WindowForm() {
    return {{"ETYKIETY_UI", "window"}, {"LC_ALL", "pl_PL.UTF-8"}};
  }

  // Waits until the export has created the label file over "old", then a
  // little more, so that rows are being fetched.
  bool WaitForTheExport() const {
    const auto deadline = Clock::now() + kAppear;
    // Any content but "old" counts as the start of the export, an empty file included.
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

TEST_F(WindowTermination, ASignalEndsTheProcessWithinASecondWhereverItWaits) {
  SilentServer silent;
  for (const StateCase& state : {kAttaching, kFetching, kInABox, kInTheStayingWindow}) {
    for (const auto& signal : kSignals) {
      SCOPED_TRACE(std::string(signal.name) + " " + state.name);
      // Needed in each round, since a fetching round leaves the file empty.
      WriteFileBytes(Output(), "old");
      auto probe = StartUnderProbe(ArgvFor(state.state, silent.Host()), WindowForm());
      // The signal must go to the program itself, not to the x_probe that runs it.
      const auto pid = ProbedPid(*probe, kAppear);
      ASSERT_TRUE(pid) << probe->Transcript();

      switch (state.state) {
        case State::kAttaching:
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
          // Return dismisses the failure's box; the next window mapped is then the one that stays.
          PressKey(box->id, "Return");
          const auto window = NextMappedWindow(*probe, kAppear);
          ASSERT_TRUE(window) << probe->Transcript();
          EXPECT_EQ(window->name, "Etykiety");
          break;
        }
      }
      // A wait of zero only asks. A program that had already ended would give an exit line that
      // says nothing about the signal.
      ASSERT_FALSE(probe->Wait(milliseconds(0))) << "ended by itself: " << probe->Transcript();

      const auto start = Clock::now();
      kill(*pid, signal.number);
      // Waits longer than the second allowed, so that a slow end is reported with its time and not
      // just as a missing line.
      const auto exit_line = probe->NextLine("exit ", seconds(5));
      const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
      ASSERT_TRUE(exit_line) << "still running: " << probe->Transcript();
      EXPECT_EQ(*exit_line, "exit 2") << probe->Transcript();
      EXPECT_LT(took, milliseconds(1000));
      EXPECT_EQ(ReadFileBytes(Output()), state.label_file);
      probe->Wait(seconds(5));
    }
  }
}

TEST_F(WindowTermination, ThePasswordIsMaskedInTheProcessListWhileABoxWaits) {
  auto probe = StartUnderProbe(Argv("DUZO", TestServer::Host(), kPassword), WindowForm());
  const auto pid = ProbedPid(*probe, kAppear);
  ASSERT_TRUE(pid) << probe->Transcript();
  ASSERT_TRUE(NextMappedWindow(*probe, kAppear)) << probe->Transcript();

  const std::string cmdline = ReadFileBytes("/proc/" + std::to_string(*pid) + "/cmdline");
  std::vector<std::string> shown;
  // Each argument in cmdline ends with a NUL. The last one is empty, a lone NUL, and still gives
  // an element, because `at` is then one short of the size.
  for (size_t at = 0; at < cmdline.size(); at = cmdline.find('\0', at) + 1) {
    shown.push_back(cmdline.substr(at, cmdline.find('\0', at) - at));
  }
  std::vector<std::string> expected = Argv("DUZO", TestServer::Host(), kPassword);
  // One star for each character: nine for this password.
  expected[5] = std::string(sizeof kPassword - 1, '*');
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(cmdline.find("haslo"), std::string::npos);
}

}  // namespace
