// The built program run as a process: --help, --version and start-up failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/test_support.h"

namespace {

// Forces the console form, so the text lands in the captured streams even where a display is
// available.
const std::map<std::string, std::string> kConsole = {{"ETYKIETY_UI", "console"}};

TEST(Process, HelpAndVersionPrintToStandardOutputAndExitZero) {
  const ProcessResult help = RunProgram({EtykietyBinary(), "--help"}, kConsole);
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("OPERATION DATABASE HOST USER PASSWORD SCRATCH OUTPUT PACKAGE"),
            std::string::npos);
  // The same three numbers are what the other tests here and in process_win32_test.cpp assert, so
  // a change to the status scheme has to reach all of them.
  EXPECT_NE(help.out.find("Exit status: 0 job completed, 1 start-up failed, 2 job failed."),
            std::string::npos);
  EXPECT_NE(help.out.find("ETYKIETY_FALLBACK_PASSWORD"), std::string::npos);
  EXPECT_NE(help.out.find("Firebird client library (default libfbclient.so.2)"), std::string::npos)
      << help.out;
  EXPECT_EQ(help.err, "");

  const ProcessResult version = RunProgram({EtykietyBinary(), "--version"}, kConsole);
  EXPECT_EQ(version.exit_status, 0);
  // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
  // the version number itself open.
  EXPECT_EQ(version.out.rfind("etykiety ", 0), 0u);
}

TEST(Process, BadUserInterfaceSettingIsAStartUpFailure) {
  const ProcessResult result = RunProgram({EtykietyBinary()}, {{"ETYKIETY_UI", "banner"}});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.err.find("etykiety: error: ETYKIETY_UI must be"), std::string::npos);
}

TEST(Process, ADisplayThatCannotBeOpenedLeavesTheConsoleForm) {
  // Without ETYKIETY_UI a dead display falls back to the console: the start-up
  // failure then reaches standard error instead of a window.
  const ProcessResult result =
      RunProgram({EtykietyBinary()},
                 {{"ETYKIETY_UI", ""},
                  {"DISPLAY", ":4242"},
                  {"ETYKIETY_CLIENT_LIBRARY", "/nonexistent/libfbclient.so"}},
                 "", 30);
  // The client library path does not exist, so the run ends at a predictable error with no
  // database server needed. Status 1, not 2, marks it as a failure before the job.
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err,
            "etykiety: error: InterBase library /nonexistent/libfbclient.so not found in the path. "
            "Please install InterBase to use this functionality\n");
}

// The window form is a module beside the program (or where the package puts
// it): a program without it has the console form only.
TEST(Process, WithoutTheWindowModuleOnlyTheConsoleFormIsThere) {
  const std::string program = EtykietyBinary();
  // Takes everything up to and including the last slash. For a path without a slash, npos + 1
  // wraps to 0, the prefix is empty and the module is looked up in the current directory.
  if (!FileExists(program.substr(0, program.rfind('/') + 1) + "etykiety-window-fltk.so")) {
    GTEST_SKIP() << "a build without the window form";
  }
  TempDir dir;
  const std::string alone = dir.File("etykiety");
  WriteFileBytes(alone, ReadFileBytes(EtykietyBinary()));
  // The copy is written as plain bytes, so the execute permission has to be set before the program
  // can be started.
  ASSERT_EQ(chmod(alone.c_str(), 0755), 0);
  const std::map<std::string, std::string> dead_display = {
      {"DISPLAY", ":4242"}, {"ETYKIETY_CLIENT_LIBRARY", "/nonexistent/libfbclient.so"}};
  // Copied from dead_display so that the runs differ only in ETYKIETY_UI and in which program is
  // started.
  std::map<std::string, std::string> window = dead_display;
  window["ETYKIETY_UI"] = "window";
  const ProcessResult asked = RunProgram({alone}, window, "", 30);
  EXPECT_EQ(asked.exit_status, 1);
  // Only the start is compared, up to the module's full path, because the reason that follows is
  // not fixed by this test.
  EXPECT_EQ(asked.err.rfind("etykiety: error: Cannot load the window form: " +
                                dir.File("etykiety-window-fltk.so") + ": ",
                            0),
            0u)
      << asked.err;
  // The same program beside its module opens the display, which is dead here.
  const ProcessResult beside = RunProgram({EtykietyBinary()}, window, "", 30);
  EXPECT_EQ(beside.exit_status, 1);
  // Reaching the display error shows that the module was loaded, since the copy without it failed
  // one step earlier.
  EXPECT_EQ(beside.err, "etykiety: error: Cannot open the display \":4242\"\n");
  // Not asked for, the window form gives way to the console form.
  std::map<std::string, std::string> unasked = dead_display;
  unasked["ETYKIETY_UI"] = "";
  const ProcessResult console = RunProgram({alone}, unasked, "", 30);
  EXPECT_EQ(console.exit_status, 1);
  // Getting as far as the client library check shows that the absent module did not stop the run.
  EXPECT_EQ(console.err.rfind("etykiety: error: InterBase library", 0), 0u) << console.err;
}

TEST(Process, WindowWithoutDisplayIsAStartUpFailure) {
  // A window form asked for by name does not fall back to the console, unlike the dead display
  // case above where none was asked for.
  const ProcessResult result = RunProgram(
      {EtykietyBinary()}, {{"ETYKIETY_UI", "window"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.err.find("no display is available"), std::string::npos) << result.err;
}

TEST(Process, UnsupportedAnsiCodePageIsAStartUpFailure) {
  // Two numbers outside the supported 874 and 1250 to 1258, and one text that is no number; all
  // must be refused alike, with the setting quoted back.
  for (const char* setting : {"65001", "1200", "abc"}) {
    const ProcessResult result =
        RunProgram({EtykietyBinary(), "KOD"},
                   {{"ETYKIETY_UI", "console"}, {"ETYKIETY_ANSI_CODEPAGE", setting}});
    EXPECT_EQ(result.exit_status, 1) << setting;
    EXPECT_NE(result.err.find(std::string("etykiety: error: ETYKIETY_ANSI_CODEPAGE=\"") + setting +
                              "\" is not a supported ANSI code page"),
              std::string::npos)
        << result.err;
  }
}

}  // namespace
