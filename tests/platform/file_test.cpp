#include "platform/file.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scratch_file.h"
#include "tests/failure_text.h"
#include "tests/test_support.h"
#include "text/utf.h"

namespace {

using std::chrono::milliseconds;

std::u16string U(const std::string& text) { return FromUtf8(text); }

// The cases with threads are POSIX's (file_posix_test.cpp): the 32-bit
// Windows tests may run where wine's threads share their thread-local storage.

// POSIX's FullPath resolves by this rule; Windows' GetFullPathNameW by its own.
TEST(ResolveDots, DotsAndRepeatedSlashesGoByTheTextAlone) {
  const struct {
    std::u16string path;
    std::u16string resolved;
  } cases[] = {
      {u"/a//b/./c/../d", u"/a/b/d"},
      {u"/a/b/../../..", u"/"},
      {u"/", u"/"},
      {u"/tmp/dir/.", u"/tmp/dir"},
      {u"/tmp/dir/..", u"/tmp"},
      {u"/a/.../b/..c", u"/a/.../b/..c"},
      // A byte outside UTF-8 kept as a lone surrogate (text/utf.h).
      {u"/tmp/\u017c\u00f3\u0142w/./" + std::u16string(1, char16_t{0xDCFF}),
       u"/tmp/\u017c\u00f3\u0142w/" + std::u16string(1, char16_t{0xDCFF})},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveDots(c.path), c.resolved);
}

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

// A file whose earlier bytes are overwritten holds exactly the bytes written
// once closed, whether it was longer or shorter before, and is still emptied
// by Discard.
TEST(OutputFile, OverwrittenFileHoldsOnlyTheBytesWritten) {
  TempDir dir;
  const std::u16string path = U(dir.File("out.bin"));
  const auto create = [&] {
    return OutputFile::Create(path, OnForcedEnd::kKeep, EarlierBytes::kOverwritten);
  };
  WriteFileBytes(dir.File("out.bin"), "a longer text that was there before");
  {
    OutputFile file = create();
    file.Write("new ");
    file.Write("bytes");
    OutputFile moved = std::move(file);
    moved.Write("!");
    moved.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), "new bytes!");
  {
    OutputFile file = create();
    file.Write("and now the file grows longer than before");
    file.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), "and now the file grows longer than before");
  create().Close();
  EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), "");
  {
    WriteFileBytes(dir.File("out.bin"), "kept until the discard");
    OutputFile file = create();
    file.Write("given up");
    file.Discard();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), "");
  {
    OutputFile file =
        OutputFile::Create(U(dir.File("new.bin")), OnForcedEnd::kKeep, EarlierBytes::kOverwritten);
    file.Write("a file made new");
    file.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("new.bin")), "a file made new");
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
  ScratchFile scratch(U(dir.File("scratch.csv")));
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
  ScratchFile fresh(U(dir.File("new.csv")));
  fresh.Cycle("new", stored);
  EXPECT_EQ(ReadFileBytes(dir.File("new.csv")), "new");
}

// The values of a batch of rows go through the file in one hold: each reads
// back its own bytes, and the file ends holding the last one, cut to it, as
// after a cycle of each in turn; then it is let go.
TEST(ScratchFile, CycleAllPutsEveryValueOfABatchThroughTheFileInOneHold) {
  TempDir dir;
  const std::u16string path = U(dir.File("scratch.csv"));
  const std::string big(70'000, 'b');
  const std::vector<std::vector<std::string>> batches = {
      {"first value", "second"},           {"", "a"}, {"abc", ""}, {big, "z"}, {"z", big}, {"one"},
      {std::string("a\0b", 3), "\xC0\xE1"}};
  ScratchFile scratch(path);
  for (const auto& values : batches) {
    SCOPED_TRACE(values.size());
    WriteFileBytes(dir.File("scratch.csv"), std::string(80'000, 'x'));  // longer than any
    std::vector<std::string> stored(values.size(), "old");
    scratch.CycleAll(values, stored);
    EXPECT_EQ(stored, values);
    EXPECT_EQ(ReadFileBytes(dir.File("scratch.csv")), values.back());
    EXPECT_TRUE(EmptyFileUnlessHeld(path)) << "let go after the batch";
  }
}

// A file this thread holds is never free before the wait's end: it is given
// up at once, with the text a wait gives after the limit (10 s here). Another
// run's hold is waited for (file_posix_test.cpp, file_win32_test.cpp).
TEST(FileHolding, AFileThisRunHoldsIsGivenUpAtOnceWithTheInUseText) {
  TempDir dir;
  const std::u16string path = U(dir.File("held.csv"));
  const std::u16string in_use =
      u"Cannot create file \"" + FullPath(path) + u"\". " + FileInUseText();
  std::string stored;
  {
    OutputFile holder = OutputFile::Create(path);
    holder.Write("holder's");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FailureText([&] { ScratchFile(path).Cycle("mine", stored); }), in_use);
    EXPECT_EQ(FailureText([&] { OutputFile::Create(path); }), in_use);
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(5000));
    EXPECT_FALSE(EmptyFileUnlessHeld(path));
    // Moved, it is still held by this run; closed, it is free again.
    OutputFile moved = std::move(holder);
    EXPECT_EQ(FailureText([&] { ScratchFile(path).Cycle("mine", stored); }), in_use);
    moved.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("held.csv")), "holder's");
  ScratchFile(path).Cycle("mine", stored);
  EXPECT_EQ(stored, "mine");
  EXPECT_TRUE(EmptyFileUnlessHeld(path));
  EXPECT_EQ(ReadFileBytes(dir.File("held.csv")), "");
}

}  // namespace
