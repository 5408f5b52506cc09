#include "platform/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "text/utf.h"
#include "tests/failure_text.h"
#include "tests/test_support.h"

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

TEST(ReadWholeFile, FailuresCarryTheFullPathAndTheSystemText) {
  TempDir dir;
  const std::string missing = dir.File("missing.bin");
  EXPECT_EQ(FailureText([&] { ReadWholeFile(U(missing)); }),
            U("Cannot open file \"" + missing + "\". No such file or directory"));
  EXPECT_EQ(FailureText([&] { ReadWholeFile(U(dir.Path())); }), u"Stream read error");
}

}  // namespace
