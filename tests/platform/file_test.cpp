#include "platform/file.h"

#include <string>

#include <gtest/gtest.h>

#include "text/utf.h"
#include "tests/test_support.h"

namespace {

std::u16string U(const std::string& text) { return FromUtf8(text); }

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

TEST(ReadWholeFile, WholeContent) {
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
}

}  // namespace
