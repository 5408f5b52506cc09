#include "platform/file.h"

#include <windows.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_hold.h"
#include "platform/scratch_file.h"
#include "platform/system_error_text_win32.h"
#include "platform/wide_string_win32.h"
#include "tests/failure_text.h"
#include "tests/test_support.h"
#include "text/utf.h"

namespace {

std::u16string U(const std::string& text) { return FromUtf8(text); }

std::u16string CurrentDirectory() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
  return FromWide(buffer, length);
}

std::u16string WithoutTrailingBackslash(std::u16string path) {
  if (!path.empty() && path.back() == u'\\') path.pop_back();
  return path;
}

// A handle another program holds on the file, closed when dropped.
class HeldFile {
 public:
  HeldFile(const std::u16string& path, DWORD access, DWORD share)
      : handle_(CreateFileW(Wide(path), access, share, nullptr, OPEN_ALWAYS, 0, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
  }
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  HANDLE handle_;
};

// A scratch path naming a device that keeps nothing written to it reads back
// less than was written: no value is made of what came back.
TEST(ScratchFile, ADeviceThatKeepsNothingIsAReadError) {
  std::string stored = "before";
  EXPECT_EQ(FailureText([&] { ScratchFile(u"NUL").Cycle("abc", stored); }), u"Stream read error");
  // An empty value reads back whole from it.
  ScratchFile(u"NUL").Cycle("", stored);
  EXPECT_EQ(stored, "");
}

TEST(FullPath, WindowsRules) {
  const std::u16string cwd = WithoutTrailingBackslash(CurrentDirectory());
  EXPECT_EQ(FullPath(u"scratch.csv"), cwd + u"\\scratch.csv");
  EXPECT_EQ(FullPath(u"a/./b/../c.txt"), cwd + u"\\a\\c.txt");
  EXPECT_EQ(FullPath(u"C:\\x\\..\\y\\\u017c\u00f3\u0142w.csv"), u"C:\\y\\\u017c\u00f3\u0142w.csv");
  // The fallback profile's paths are drive paths.
  EXPECT_EQ(FullPath(u"d:\\ETYKIETY.CSV"), u"d:\\ETYKIETY.CSV");
  EXPECT_EQ(FullPath(u""), u"");
}

TEST(OutputFile, FailuresCarryTheFullPathAndTheSystemText) {
  TempDir dir;
  const std::u16string missing = FullPath(U(dir.File("no\\such\\folder\\x.csv")));
  const std::u16string not_found = SystemErrorText(ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(FailureText([&] { OutputFile::Create(missing); }),
            u"Cannot create file \"" + missing + u"\". " + not_found);
  std::string stored;
  EXPECT_EQ(FailureText([&] { ScratchFile(missing).Cycle("x", stored); }),
            u"Cannot create file \"" + missing + u"\". " + not_found);
  EXPECT_EQ(FailureText([&] { ScratchFile(u"").Cycle("x", stored); }),
            u"Cannot create file \"\". " + not_found);
  // A relative path is shown made absolute.
  EXPECT_EQ(
      FailureText([&] { OutputFile::Create(u"no-such-folder-here\\.\\x.csv"); }),
      u"Cannot create file \"" + FullPath(u"no-such-folder-here\\x.csv") + u"\". " + not_found);
  EXPECT_EQ(FailureText([&] { OutputFile::Create(u""); }),
            u"Cannot create file \"\". " + not_found);
  EXPECT_EQ(FailureText([&] { OutputFile::Create(U(dir.Path())); }),
            u"Cannot create file \"" + FullPath(U(dir.Path())) + u"\". " +
                SystemErrorText(ERROR_ACCESS_DENIED));
}

// Another program that has the file open, even only to read it, holds it:
// the program waits for it, and gives it up with the sharing violation's text.
TEST(FileHolding, AnyOtherHandleHoldsTheFileAndNoneGetsInWhileItIsWritten) {
  TempDir dir;
  const std::u16string path = FullPath(U(dir.File("scratch.csv")));
  const std::u16string in_use = u"Cannot create file \"" + path + u"\". " + FileInUseText();
  SetFileWaitLimit(std::chrono::milliseconds(200));
  std::string stored;
  {
    OutputFile file = OutputFile::Create(path);
    // While it is written nobody else opens it, not even to read.
    EXPECT_EQ(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    file.Write("abc");
  }
  for (const DWORD share : {DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}, DWORD{0}}) {
    HeldFile reader(path, GENERIC_READ, share);
    EXPECT_EQ(FailureText([&] { ScratchFile(path).Cycle("x", stored); }), in_use);
    EXPECT_EQ(FailureText([&] { OutputFile::Create(path); }), in_use);
  }
  SetFileWaitLimit(kFileWaitLimit);
  EXPECT_EQ(ReadFileBytes(ToUtf8(path)), "abc");
}

}  // namespace
