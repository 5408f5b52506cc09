#include "platform/file.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_hold.h"
#include "platform/scratch_file.h"
#include "tests/failure_text.h"
#include "tests/test_support.h"
#include "text/utf.h"

namespace {

std::u16string U(const std::string& text) { return FromUtf8(text); }

std::string Cwd() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(FullPath, RelativeAgainstCurrentDirectory) {
  const std::string cwd = Cwd();
  EXPECT_EQ(FullPath(u"scratch.csv"), U(cwd + "/scratch.csv"));
  EXPECT_EQ(FullPath(u"a/./b/../c.txt"), U(cwd + "/a/c.txt"));
  EXPECT_EQ(FullPath(u"/tmp//x/./y/../z"), u"/tmp/x/z");
  EXPECT_EQ(FullPath(u"/.."), u"/");
  EXPECT_EQ(FullPath(u"/tmp/dir/"), u"/tmp/dir/");
  EXPECT_EQ(FullPath(u"/tmp/\u017c\u00f3\u0142w"), u"/tmp/\u017c\u00f3\u0142w");
  EXPECT_EQ(FullPath(u""), u"");
}

TEST(OutputFile, FailuresCarryTheFullPathAndTheSystemText) {
  TempDir dir;
  const std::string missing = dir.File("no/such/folder/x.csv");
  EXPECT_EQ(FailureText([&] { OutputFile::Create(U(missing)); }),
            U("Cannot create file \"" + missing + "\". No such file or directory"));
  std::string stored;
  EXPECT_EQ(FailureText([&] { ScratchFile(U(missing)).Cycle("x", stored); }),
            U("Cannot create file \"" + missing + "\". No such file or directory"));
  EXPECT_EQ(FailureText([&] { ScratchFile(U(dir.Path())).Cycle("x", stored); }),
            U("Cannot create file \"" + dir.Path() + "\". Is a directory"));
  EXPECT_EQ(FailureText([&] { OutputFile::Create(U(dir.Path())); }),
            U("Cannot create file \"" + dir.Path() + "\". Is a directory"));
  // A relative path is shown made absolute.
  EXPECT_EQ(FailureText([&] { OutputFile::Create(u"no-such-folder-here/./x.csv"); }),
            U("Cannot create file \"" + Cwd() +
              "/no-such-folder-here/x.csv\". No such file or "
              "directory"));
  EXPECT_EQ(FailureText([&] { OutputFile::Create(u""); }),
            u"Cannot create file \"\". No such file or directory");
}

TEST(OutputFile, DevicesThatRefuseOrDropTheBytesAreStreamErrors) {
  // /dev/full accepts the open and refuses every write; a device has no
  // length to cut, as O_TRUNC leaves it too.
  OutputFile file = OutputFile::Create(u"/dev/full");
  EXPECT_EQ(FailureText([&] { file.Write("x"); }), u"Stream write error");
  file.Close();
  std::string stored;
  EXPECT_EQ(FailureText([&] { ScratchFile(u"/dev/full").Cycle("x", stored); }),
            u"Stream write error");
  // /dev/null takes a scratch value and gives nothing back: no recoded text
  // is made of that.
  EXPECT_EQ(FailureText([&] { ScratchFile(u"/dev/null").Cycle("x", stored); }),
            u"Stream read error");
  // Standard output redirected to the null device, a label file at /dev/null.
  OutputFile null = OutputFile::Create(u"/dev/null");
  null.Write("x");
  null.Close();
}

// Two writers of one file at once, each with its own handle on it, as two runs
// of the program have: every read-back is the writer's own value, and a label
// file is one writer's bytes from end to end.
TEST(FileHolding, WritersOfOneFileAtOnceNeverMixTheirBytes) {
  TempDir dir;
  const std::u16string scratch_path = U(dir.File("shared scratch.csv"));
  std::atomic<int> foreign_reads{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      ScratchFile scratch(scratch_path);
      // Lengths differ between writers, so that one's value cut another's.
      const std::string value(static_cast<size_t>(5 + 3 * w), static_cast<char>('A' + w));
      std::string stored;
      for (int i = 0; i < 300; ++i) {
        scratch.Cycle(value, stored);
        if (stored != value) ++foreign_reads;
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(foreign_reads.load(), 0);

  const std::u16string label_path = U(dir.File("labels.csv"));
  std::vector<std::thread> label_writers;
  for (int w = 0; w < 3; ++w) {
    label_writers.emplace_back([&, w] {
      OutputFile file = OutputFile::Create(label_path);
      const std::string line(1000, static_cast<char>('a' + w));
      for (int i = 0; i < 200; ++i) {
        file.Write(line);
        std::this_thread::yield();
      }
      file.Close();
    });
  }
  for (auto& writer : label_writers) writer.join();
  const std::string label = ReadFileBytes(dir.File("labels.csv"));
  ASSERT_EQ(label.size(), 200'000u);
  EXPECT_EQ(label, std::string(label.size(), label[0]));
}

// Another run's hold (a thread stands for it here) is waited for, then given
// up with the in-use text; the holder's bytes stay whole.
TEST(FileHolding, AnotherRunsHoldIsWaitedForThenGivenUpWithTheInUseText) {
  TempDir dir;
  const std::u16string path = U(dir.File("held.csv"));
  const std::u16string in_use =
      u"Cannot create file \"" + FullPath(path) + u"\". " + FileInUseText();
  SetFileWaitLimit(std::chrono::milliseconds(300));
  std::atomic<bool> holding = false, done = false;
  std::thread holder([&] {
    OutputFile file = OutputFile::Create(path);
    file.Write("holder's");
    holding = true;
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    file.Close();
  });
  while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto start = std::chrono::steady_clock::now();
  std::string stored;
  EXPECT_EQ(FailureText([&] { ScratchFile(path).Cycle("mine", stored); }), in_use);
  EXPECT_EQ(FailureText([&] { OutputFile::Create(path); }), in_use);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
  EXPECT_FALSE(EmptyFileUnlessHeld(path));
  done = true;
  holder.join();
  SetFileWaitLimit(kFileWaitLimit);
  EXPECT_EQ(ReadFileBytes(dir.File("held.csv")), "holder's");
}

// Another process of the program holding the file takes a POSIX record lock,
// which the open-file-description locks contend with as with each other.
TEST(FileHolding, ARecordLockOfAnotherProcessIsWaitedFor) {
  TempDir dir;
  const std::string path = dir.File("held.csv");
  WriteFileBytes(path, "held");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = open(path.c_str(), O_RDWR);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fd < 0 || fcntl(fd, F_SETLKW, &whole) != 0) _exit(1);
    if (write(ready[1], "!", 1) != 1) _exit(1);
    usleep(300'000);
    _exit(0);  // ending lets the lock go
  }
  close(ready[1]);
  char mark = 0;
  ASSERT_EQ(read(ready[0], &mark, 1), 1);
  close(ready[0]);
  const auto start = std::chrono::steady_clock::now();
  std::string stored;
  ScratchFile(U(path)).Cycle("mine", stored);
  const auto waited = std::chrono::steady_clock::now() - start;
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_GE(waited, std::chrono::milliseconds(200));
  EXPECT_EQ(ReadFileBytes(path), "mine");
}

TEST(OutputFile, StandardOutputStaysOpenAfterCloseAndIsMissedWhenClosed) {
  TempDir dir;
  const std::string target = dir.File("stdout.txt");
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(saved, 0);
  ASSERT_GE(fd, 0);
  dup2(fd, STDOUT_FILENO);
  close(fd);

  OutputFile file = OutputFile::StandardOutput();
  file.Write("first copy\r\n");
  file.Close();
  const bool still_open = write(STDOUT_FILENO, "after", 5) == 5;
  close(STDOUT_FILENO);
  const std::u16string without = FailureText([] { OutputFile::StandardOutput(); });
  dup2(saved, STDOUT_FILENO);
  close(saved);

  EXPECT_TRUE(still_open);
  EXPECT_EQ(ReadFileBytes(target), "first copy\r\nafter");
  EXPECT_EQ(without, u"Cannot create file \"\". No such file or directory");
}

}  // namespace
