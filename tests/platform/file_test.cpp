#include "platform/file.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_wait.h"
#include "platform/scratch_file.h"
#include "text/utf.h"
#include "tests/failure_text.h"
#include "tests/test_support.h"

namespace {

using std::chrono::milliseconds;

std::u16string U(const std::string& text) { return FromUtf8(text); }

// A short wait for one test, the usual one back afterwards.
class ShortFileWait {
 public:
  explicit ShortFileWait(milliseconds limit) { SetFileWaitLimit(limit); }
  ~ShortFileWait() { SetFileWaitLimit(kFileWaitLimit); }
  ShortFileWait(const ShortFileWait&) = delete;
  ShortFileWait& operator=(const ShortFileWait&) = delete;
};

TEST(OutputFile, CreateEmptiesAndDiscardLeavesNothing) {
  TempDir dir;
  const std::u16string path = U(dir.File("out.bin"));
  {
    OutputFile file = OutputFile::Create(path);
    file.Write("0123456789");
    file.Write(std::string("\0\xff", 2));
    file.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), std::string("0123456789\0\xff", 12));

  OutputFile::Create(path).Close();
  EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), "");

  {
    OutputFile file = OutputFile::Create(path);
    file.Write("written, then given up");
    file.Discard();
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_TRUE(FileExists(dir.File("out.bin")));
  EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), "");
}

TEST(OutputFile, MovedOwnerKeepsTheFile) {
  TempDir dir;
  OutputFile first = OutputFile::Create(U(dir.File("m.txt")));
  first.Write("a");
  OutputFile second = std::move(first);
  second.Write("b");
  first = OutputFile::Create(U(dir.File("other.txt")));
  first.Close();
  second.Close();
  EXPECT_EQ(ReadFileBytes(dir.File("m.txt")), "ab");
}

TEST(ScratchFile, EachCycleLeavesExactlyItsBytesAndReadsThemBack) {
  TempDir dir;
  const ScratchFile scratch(U(dir.File("scratch.csv")));
  std::string stored;
  // Sizes on both sides of any read chunk, each after a longer and a shorter
  // one, so that the file is both cut and extended.
  const size_t sizes[] = {0, 1, 4097, 4096, 32769, 32768, 65536, 200'000, 3, 0, 80};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    std::string value(size, 'a');
    if (size > 0) {
      value[0] = '\0';
      value[size - 1] = '\xC0';
    }
    scratch.Cycle(value, stored);
    EXPECT_EQ(stored, value);
    EXPECT_EQ(ReadFileBytes(dir.File("scratch.csv")), value);
  }
  // A missing file is created; an existing one is rewritten, never emptied first.
  const ScratchFile fresh(U(dir.File("new.csv")));
  fresh.Cycle("new", stored);
  EXPECT_EQ(ReadFileBytes(dir.File("new.csv")), "new");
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
      const ScratchFile scratch(scratch_path);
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

TEST(FileHolding, AHeldFileIsWaitedForThenGivenUpWithTheInUseText) {
  TempDir dir;
  const std::u16string path = U(dir.File("held.csv"));
  const ShortFileWait wait(milliseconds(300));
  std::string stored;
  {
    OutputFile holder = OutputFile::Create(path);
    holder.Write("holder's");
    const auto start = std::chrono::steady_clock::now();
    const std::u16string in_use = u"Cannot create file \"" + FullPath(path) + u"\". " + FileInUseText();
    EXPECT_EQ(FailureText([&] { ScratchFile(path).Cycle("mine", stored); }), in_use);
    EXPECT_EQ(FailureText([&] { OutputFile::Create(path); }), in_use);
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(600));
    // Given up: the holder's bytes are whole.
    EXPECT_FALSE(EmptyFileUnlessHeld(path));
    holder.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("held.csv")), "holder's");

  // A holder that lets go within the limit: the cycle goes on after it.
  const ShortFileWait longer(milliseconds(5000));
  OutputFile holder = OutputFile::Create(path);
  holder.Write("holder's");
  std::thread letting_go([&] {
    std::this_thread::sleep_for(milliseconds(200));
    holder.Close();
  });
  const auto start = std::chrono::steady_clock::now();
  ScratchFile(path).Cycle("mine", stored);
  const auto waited = std::chrono::steady_clock::now() - start;
  letting_go.join();
  EXPECT_EQ(stored, "mine");
  EXPECT_EQ(ReadFileBytes(dir.File("held.csv")), "mine");
  EXPECT_GE(waited, milliseconds(150));
  EXPECT_TRUE(EmptyFileUnlessHeld(path));
  EXPECT_EQ(ReadFileBytes(dir.File("held.csv")), "");
}

}  // namespace
