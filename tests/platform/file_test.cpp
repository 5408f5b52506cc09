#include "platform/file.h"

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "platform/utf.h"
#include "tests/test_support.h"

namespace {

std::u16string U(const std::string& text) { return FromUtf8(text); }

std::string Cwd() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// The message of the Failure that `action` throws, or a test failure.
template <typename Action>
std::u16string FailureText(Action action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.Message();
  }
  ADD_FAILURE() << "no Failure thrown";
  return {};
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

TEST(OutputFile, CreateEmptiesAndRewriteCutsToTheWrittenLength) {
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

  WriteFileBytes(dir.File("out.bin"), "0123456789");
  {
    OutputFile file = OutputFile::Rewrite(path);
    file.Write("ab");
    file.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), "ab");

  // Destruction without Close cuts the file just the same.
  WriteFileBytes(dir.File("out.bin"), "0123456789");
  {
    OutputFile file = OutputFile::Rewrite(path);
    file.Write("xyz");
  }
  EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), "xyz");

  OutputFile::Rewrite(path).Close();
  EXPECT_TRUE(FileExists(dir.File("out.bin")));
  EXPECT_EQ(ReadFileBytes(dir.File("out.bin")), "");

  // Rewrite creates a missing file.
  OutputFile fresh = OutputFile::Rewrite(U(dir.File("new.bin")));
  fresh.Write("new");
  fresh.Close();
  EXPECT_EQ(ReadFileBytes(dir.File("new.bin")), "new");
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

TEST(OutputFile, FailuresCarryTheFullPathAndTheSystemText) {
  TempDir dir;
  const std::string missing = dir.File("no/such/folder/x.csv");
  EXPECT_EQ(FailureText([&] { OutputFile::Create(U(missing)); }),
            U("Cannot create file \"" + missing + "\". No such file or directory"));
  EXPECT_EQ(FailureText([&] { OutputFile::Rewrite(U(missing)); }),
            U("Cannot create file \"" + missing + "\". No such file or directory"));
  EXPECT_EQ(FailureText([&] { OutputFile::Create(U(dir.Path())); }),
            U("Cannot create file \"" + dir.Path() + "\". Is a directory"));
  // A relative path is shown made absolute.
  EXPECT_EQ(FailureText([&] { OutputFile::Create(u"no-such-folder-here/./x.csv"); }),
            U("Cannot create file \"" + Cwd() + "/no-such-folder-here/x.csv\". No such file or "
              "directory"));
  EXPECT_EQ(FailureText([&] { OutputFile::Create(u""); }),
            u"Cannot create file \"\". No such file or directory");
}

TEST(OutputFile, ShortWriteIsAStreamWriteError) {
  // /dev/full accepts the open and refuses every write.
  OutputFile file = OutputFile::Rewrite(u"/dev/full");
  EXPECT_EQ(FailureText([&] { file.Write("x"); }), u"Stream write error");
}

TEST(ReadWholeFile, ContentAndFailures) {
  TempDir dir;
  // Sizes on both sides of the read chunks, whatever power of two they are.
  const size_t sizes[] = {0, 1, 4095, 4096, 4097, 32767, 32768, 32769, 65536, 200'000};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    std::string content(size, 'a');
    if (size > 0) {
      content[0] = '\0';
      content[size - 1] = '\xC0';
    }
    WriteFileBytes(dir.File("content.bin"), content);
    EXPECT_EQ(ReadWholeFile(U(dir.File("content.bin"))), content);
  }

  const std::string missing = dir.File("missing.bin");
  EXPECT_EQ(FailureText([&] { ReadWholeFile(U(missing)); }),
            U("Cannot open file \"" + missing + "\". No such file or directory"));
  EXPECT_EQ(FailureText([&] { ReadWholeFile(U(dir.Path())); }), u"Stream read error");
}

}  // namespace
