// The job ended from outside: SIGTERM, SIGINT and SIGHUP sent to the built
// etykiety in the console form while it attaches and while it fetches rows.
// Each ends the process within a second as a failed job, exit status 2.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/test_support.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

struct SignalCase {
  int number;
  const char* name;
};
constexpr SignalCase kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

class JobTermination : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    database_ = TestServer::CreateDatabase("termination", kManyRowsProcedure);
  }

  std::unique_ptr<BackgroundProgram> Start(const std::string& host) const {
    return std::make_unique<BackgroundProgram>(
        std::vector<std::string>{EtykietyBinary(), "DUZO", database_, host, "SYSDBA",
                                 TestServer::Password(), dir_.File("scratch.txt"), Output(), ""},
        std::map<std::string, std::string>{{"ETYKIETY_UI", "console"}});
  }

  std::string Output() const { return dir_.File("out.csv"); }

  // Sends the signal and expects the end of a failed job within a second,
  // with the signal's text on standard error and the label file as given.
  void ExpectAFailedJobWithinASecond(BackgroundProgram& program, const SignalCase& signal,
                                     const std::string& label_file) const {
    const auto start = Clock::now();
    kill(program.Pid(), signal.number);
    const auto status = program.Wait(seconds(5));
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    ASSERT_TRUE(status) << "still running: " << program.Transcript();
    EXPECT_EQ(*status, 2) << program.Transcript();
    EXPECT_LT(took, milliseconds(1000));
    EXPECT_EQ(program.Transcript(),
              std::string("  | etykiety: error: Interrupted by ") + signal.name + ".\n");
    EXPECT_EQ(ReadFileBytes(Output()), label_file);
  }

  // The program's attachments the server still has, once it has had 3 seconds
  // to notice a connection that was dropped.
  static int AttachmentsLeft() {
    int count = -1;
    for (const auto deadline = Clock::now() + seconds(3); Clock::now() < deadline;) {
      const std::string out = TestServer::Isql(
          "SELECT 'LEFT=' || COUNT(*) FROM MON$ATTACHMENTS "
          "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0;\n",
          database_);
      const size_t at = out.find("LEFT=");
      count = at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 5);
      if (count == 0) break;
      std::this_thread::sleep_for(milliseconds(100));
    }
    return count;
  }

  static std::string database_;
  TempDir dir_;
};

std::string JobTermination::database_;

TEST_F(JobTermination, ASignalWhileAttachingEndsTheJobAndLeavesTheFileUntouched) {
  SilentServer server;
  for (const auto& signal : kSignals) {
    SCOPED_TRACE(signal.name);
    WriteFileBytes(Output(), "old");
    auto program = Start(server.Host());
    ASSERT_TRUE(server.WaitForConnection(seconds(30))) << program->Transcript();
    ExpectAFailedJobWithinASecond(*program, signal, "old");
  }
}

TEST_F(JobTermination, ASignalWhileRowsAreFetchedEmptiesTheLabelFileAndDetaches) {
  for (const auto& signal : kSignals) {
    SCOPED_TRACE(signal.name);
    WriteFileBytes(Output(), "old");
    auto program = Start(TestServer::Host());
    // The export has created the label file once "old" is gone.
    const auto deadline = Clock::now() + seconds(30);
    while (ReadFileBytes(Output()) == "old" && Clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    std::this_thread::sleep_for(milliseconds(200));
    ASSERT_FALSE(program->Wait(milliseconds(0))) << "the export ended too soon";
    ExpectAFailedJobWithinASecond(*program, signal, "");
    EXPECT_EQ(AttachmentsLeft(), 0);
  }
}

}  // namespace
