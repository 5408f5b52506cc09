// Runs of the program at once against the private server, as a busy order
// system starts them: one scratch file for all, one label file for all, and a
// scratch file that another process holds.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/run_etykiety.h"
#include "tests/test_support.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// The order of tests/concurrent_order.sql: 1000 rows with three recoded
// columns whose texts and lengths change from row to row.
std::string Order() {
  return ReadFileBytes(std::string(ETYKIETY_SOURCE_DIR) + "/tests/concurrent_order.sql");
}

// The suite's setup makes one database and runs the program once with nothing beside it; the two
// files that run leaves are kept in memory as the reference for every test. The statics are only
// read after that, while dir_ is new for each test.
class ConcurrentRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    database_ = TestServer::CreateDatabase("concurrent", Order());
    TempDir dir;
    const ProcessResult alone =
        RunEtykiety(Args(dir.File("scratch.txt"), dir.File("out.csv")), {}, "");
    ASSERT_EQ(alone.exit_status, 0) << alone.err;
    alone_label_file_ = ReadFileBytes(dir.File("out.csv"));
    alone_scratch_file_ = ReadFileBytes(dir.File("scratch.txt"));
    // An empty or short reference would let the comparisons pass while proving little, so the
    // setup insists on a label file of real size.
    ASSERT_GT(alone_label_file_.size(), 100'000u);
  }

  // Reads database_, so it gives usable arguments only once the setup has created the database.
  static std::vector<std::string> Args(const std::string& scratch, const std::string& output) {
    return {"ZAMOWIENIE", database_, TestServer::Host(), "SYSDBA", TestServer::Password(), scratch,
            output,       ""};
  }

  // Starts the runs all at once, then expects every one to complete.
  static void RunAtOnce(const std::vector<std::vector<std::string>>& runs) {
    // All programs are started before the first wait; waiting inside the starting loop would run
    // them one after another.
    std::vector<std::unique_ptr<BackgroundProgram>> programs;
    for (const auto& args : runs) programs.push_back(StartEtykiety(args));
    for (auto& program : programs) {
      const auto status = program->Wait(seconds(120));
      // A fatal failure leaves this function alone: the calling test still goes on to its file
      // checks.
      ASSERT_TRUE(status) << "still running: " << program->Transcript();
      EXPECT_EQ(*status, 0) << program->Transcript();
    }
  }

  static std::string database_;
  static std::string alone_label_file_;
  static std::string alone_scratch_file_;
  TempDir dir_;
};

std::string ConcurrentRuns::database_;
std::string ConcurrentRuns::alone_label_file_;
std::string ConcurrentRuns::alone_scratch_file_;

// The test's own hold on a file, as another run of the program takes it: an
// exclusive open-file-description lock, let go when dropped.
class LockedFile {
 public:
  // O_CREAT leaves an empty file where there was none. O_CLOEXEC matters because the lock belongs
  // to the open file description: a program started meanwhile would otherwise inherit it and keep
  // the lock after LetGo.
  explicit LockedFile(const std::string& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // The zeroed start and length cover the whole file however far it grows, and this kind of lock
    // requires a zero l_pid.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    EXPECT_EQ(fcntl(fd_, F_OFD_SETLK, &whole), 0);
  }
  ~LockedFile() { LetGo(); }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  // Closing the only descriptor drops the lock; the -1 makes the destructor's later call do
  // nothing.
  void LetGo() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST_F(ConcurrentRuns, RunsSharingOneScratchFileEachWriteWhatARunAloneWrites) {
  const std::string scratch = dir_.File("shared scratch.txt");
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < 8; ++i)
    runs.push_back(Args(scratch, dir_.File("out" + std::to_string(i) + ".csv")));
  RunAtOnce(runs);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two files of over 100,000
    // bytes.
    EXPECT_TRUE(ReadFileBytes(dir_.File("out" + std::to_string(i) + ".csv")) == alone_label_file_);
  }
  EXPECT_EQ(ReadFileBytes(scratch), alone_scratch_file_);
}

TEST_F(ConcurrentRuns, RunsIntoOneLabelFileLeaveOneWholeRunsFile) {
  const std::string output = dir_.File("labels.csv");
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < 4; ++i)
    runs.push_back(Args(dir_.File("scratch" + std::to_string(i) + ".txt"), output));
  RunAtOnce(runs);
  // The runs all write the same bytes, so the result must equal a lone run's file whichever run
  // wrote last.
  EXPECT_TRUE(ReadFileBytes(output) == alone_label_file_);
}

TEST_F(ConcurrentRuns, AHeldScratchFileIsWaitedForUntilItsHolderLetsGo) {
  const std::string scratch = dir_.File("scratch.txt");
  LockedFile holder(scratch);
  auto program = StartEtykiety(Args(scratch, dir_.File("out.csv")));
  std::this_thread::sleep_for(seconds(1));
  // A zero wait only asks whether the program has ended; after a second of the held lock it must
  // still be running.
  ASSERT_FALSE(program->Wait(milliseconds(0))) << "did not wait: " << program->Transcript();
  holder.LetGo();
  const auto status = program->Wait(seconds(60));
  ASSERT_TRUE(status) << program->Transcript();
  EXPECT_EQ(*status, 0) << program->Transcript();
  EXPECT_TRUE(ReadFileBytes(dir_.File("out.csv")) == alone_label_file_);
  EXPECT_EQ(ReadFileBytes(scratch), alone_scratch_file_);
}

TEST_F(ConcurrentRuns, AScratchFileHeldPastTheWaitFailsTheJobAndEmptiesTheLabelFile) {
  const std::string scratch = dir_.File("scratch.txt");
  const std::string output = dir_.File("out.csv");
  // Declared outside both blocks, so the one lock outlasts both runs.
  LockedFile holder(scratch);
  {
    WriteFileBytes(output, "old");
    const auto start = Clock::now();
    auto program = StartEtykiety(Args(scratch, output));
    const auto status = program->Wait(seconds(60));
    const auto took = Clock::now() - start;
    ASSERT_TRUE(status) << program->Transcript();
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(program->Transcript(), "  | etykiety: error: Cannot create file \"" + scratch +
                                         "\". Device or resource busy.\n");
    // The lower bound shows that the run kept trying for 10 seconds; the upper one leaves room for
    // its other work.
    EXPECT_GE(took, seconds(10));
    EXPECT_LT(took, seconds(20));
    EXPECT_EQ(ReadFileBytes(output), "");
  }
  {
    // Asked to end while it waits: it ends within a second, as anywhere else.
    WriteFileBytes(output, "old");
    auto program = StartEtykiety(Args(scratch, output));
    const auto deadline = Clock::now() + seconds(30);
    // The label file losing its old text shows that the run has got as far as its output. The
    // deadline keeps a run that never gets there from hanging the test.
    while (ReadFileBytes(output) == "old" && Clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    // Time to get from the label file to the held scratch file, far short of the 10 seconds after
    // which the run would fail by itself.
    std::this_thread::sleep_for(milliseconds(300));
    const auto start = Clock::now();
    kill(program->Pid(), SIGTERM);
    const auto status = program->Wait(seconds(5));
    ASSERT_TRUE(status) << program->Transcript();
    // A forced end comes kForcedEndDelayMs (500 ms) after the request, so either way of ending
    // fits in this second.
    EXPECT_LT(Clock::now() - start, milliseconds(1000));
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(program->Transcript(), "  | etykiety: error: Interrupted by SIGTERM.\n");
    EXPECT_EQ(ReadFileBytes(output), "");
  }
  // Still as the holder created it: neither run wrote to a file it could not lock.
  EXPECT_EQ(ReadFileBytes(scratch), "");
}

}  // namespace
