// The forced end of a Windows run, in a child process each (gtest's death
// tests): the forced end ends the process it runs in.
#include "platform/termination.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/wide_string_win32.h"
#include "tests/test_support.h"
#include "text/utf.h"

namespace {

constexpr wchar_t kFileVariable[] = L"ETYKIETY_TEST_FORCED_END_FILE";

// gtest runs a death test's statement in a new process of this program, which
// runs the test from its start again: the child takes the parent's file from
// the environment, and makes no folder of its own.
class ForcedEndFile {
 public:
  ForcedEndFile() {
    wchar_t inherited[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(kFileVariable, inherited, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
      path_ = ToUtf8(FromWide(inherited, length));
      return;
    }
    dir_.emplace();
    path_ = dir_->File("label.csv");
    SetEnvironmentVariableW(kFileVariable, Wide(FromUtf8(path_)));
  }
  ~ForcedEndFile() {
    if (dir_) SetEnvironmentVariableW(kFileVariable, nullptr);
  }
  ForcedEndFile(const ForcedEndFile&) = delete;
  ForcedEndFile& operator=(const ForcedEndFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::optional<TempDir> dir_;
  std::string path_;
};

// The forced end stops the main thread from a thread of its own; under
// qemu-i386 the stopping signal's handler then takes that thread's
// thread-local storage for the main thread's, and the two wait for each
// other. The 64-bit program runs the same code.
#define SKIP_UNDER_I386_EMULATION()                                                     \
  if (UnderI386Emulation()) {                                                           \
    GTEST_SKIP() << "not run under qemu-i386: a second thread of a process shares the " \
                    "first one's thread-local storage there";                           \
  }

// The label file that the run has open when the forced end comes is cut
// through the run's own handle: no other handle gets in while it is open.
TEST(ForcedEndDeathTest, EmptiesTheLabelFileTheRunHasOpen) {
  SKIP_UNDER_I386_EMULATION();
  const ForcedEndFile file;
  EXPECT_EXIT(
      {
        InstallTerminationHandlers(u"proba", 2);
        OutputFile label = OutputFile::Create(FromUtf8(file.Path()), OnForcedEnd::kEmpty);
        label.Write("partial");
        RequestTermination(u"Ending.");
        Sleep(INFINITE);
      },
      ::testing::ExitedWithCode(2), "proba: error: Ending\\.");
  EXPECT_EQ(ReadFileBytes(file.Path()), "");
}

// Between the first copy's close and the save the run has no handle on the
// label file, only its path: the forced end opens it anew by the path and
// empties it.
TEST(ForcedEndDeathTest, EmptiesTheClosedFirstCopyByItsPath) {
  SKIP_UNDER_I386_EMULATION();
  const ForcedEndFile file;
  EXPECT_EXIT(
      {
        InstallTerminationHandlers(u"proba", 2);
        OutputFile first_copy = OutputFile::Create(FromUtf8(file.Path()), OnForcedEnd::kEmpty);
        first_copy.Write("first copy");
        first_copy.Close();
        RequestTermination(u"Ending.");
        Sleep(INFINITE);
      },
      ::testing::ExitedWithCode(2), "proba: error: Ending\\.");
  EXPECT_EQ(ReadFileBytes(file.Path()), "");
}

// A label file that another run has taken since this run closed its first
// copy is that run's to finish: the forced end's open by the path is refused,
// and the other run's bytes stay.
TEST(ForcedEndDeathTest, LeavesTheLabelFileAnotherRunHoldsWhole) {
  SKIP_UNDER_I386_EMULATION();
  const ForcedEndFile file;
  EXPECT_EXIT(
      {
        InstallTerminationHandlers(u"proba", 2);
        OutputFile first_copy = OutputFile::Create(FromUtf8(file.Path()), OnForcedEnd::kEmpty);
        first_copy.Write("first copy");
        first_copy.Close();
        // Held as a run holds the file it writes: without sharing.
        const HANDLE other = CreateFileW(Wide(FromUtf8(file.Path())), GENERIC_WRITE, 0, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        if (other == INVALID_HANDLE_VALUE ||
            !WriteFile(other, "another run's", 13, &written, nullptr)) {
          ExitProcess(90);
        }
        RequestTermination(u"Ending.");
        Sleep(INFINITE);
      },
      ::testing::ExitedWithCode(2), "proba: error: Ending\\.");
  EXPECT_EQ(ReadFileBytes(file.Path()), "another run's");
}

}  // namespace
