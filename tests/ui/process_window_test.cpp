// The built etykiety under the window backend, against the private server:
// what a person at the screen sees of a good run, a refused attach and a
// failed job. x_probe reports every window the program maps. The boxes'
// caption is the application title, "etykiety" for this program file; the
// main window's is "Etykiety".
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/test_support.h"
#include "tests/ui/x_session.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A limit, not a delay: a wait for a window ends as soon as the window is there.
constexpr milliseconds kAppear = seconds(30);
// A check that the window stays passes only after this whole time has run out, so a larger value
// makes it stricter and slower.
constexpr milliseconds kStays = milliseconds(300);

class ProcessWindow : public DisplayTest {
 protected:
  // gtest calls this once, before the suite's first test, so all the tests share one database.
  static void SetUpTestSuite() {
    // The row's two numbers differ so that the good run's "pierwsza;2" proves ILE_ETYK was
    // exported and not ILOSC, which is 5.
    database_ = TestServer::CreateDatabase(
        "window",
        "CREATE TABLE ETYK (NAZWA VARCHAR(20), ILOSC INTEGER, ILE_ETYK INTEGER);\n"
        "INSERT INTO ETYK VALUES ('pierwsza', 5, 2);\n"
        "COMMIT;\n");
  }

  // The order is the program's. The password stands at index 4, where the refused-attach test
  // overwrites it.
  std::vector<std::string> Args(const std::string& code) const {
    return {code,
            database_,
            TestServer::Host(),
            "SYSDBA",
            TestServer::Password(),
            dir_.File("scratch.txt"),
            Output(),
            ""};
  }
  std::string Output() const { return dir_.File("out.csv"); }

  // etykiety in the window form, under x_probe, which reports its windows.
  std::unique_ptr<BackgroundProgram> Start(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {EtykietyBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    return StartUnderProbe(argv,
                           std::map<std::string, std::string>{{"ETYKIETY_UI", "window"},
                                                              {"ETYKIETY_ANSI_CODEPAGE", "1250"},
                                                              {"LC_ALL", "pl_PL.UTF-8"}});
  }

  static std::string database_;
  // Not static like database_: gtest builds a new fixture object for each test, so no test finds
  // another's output file.
  TempDir dir_;
};

std::string ProcessWindow::database_;

// Tells the main window from a box by size, because their titles differ only in the case of the
// first letter.
bool IsMainWindowSize(const MappedWindow& window) {
  return window.width == 624 && window.height == 222;
}

TEST_F(ProcessWindow, GoodRunEndsByItselfAndLeavesNoWindow) {
  auto program = Start(Args("ETYK"));
  // Empty when the time runs out, so the assertion tells a hanging program from a wrong status and
  // guards the dereference after it.
  const auto status = program->Wait(seconds(60));
  ASSERT_TRUE(status) << program->Transcript();
  EXPECT_EQ(*status, 0) << program->Transcript();
  // The transcript also catches a window that came and went; the search after it sees only what is
  // on the screen now.
  EXPECT_TRUE(program->LinesStartingWith("map ").empty()) << program->Transcript();
  EXPECT_TRUE(VisibleWindowsNamed("^Etykiety$").empty());
  // A byte order mark, then UTF-16LE with CR LF line ends: the N of NAZWA is the bytes 4E 00.
  EXPECT_EQ(ReadFileBytes(Output()), "\xFF\xFE" + Utf16Le(u"NAZWA;ILE_ETYK\r\npierwsza;2\r\n"));
}

TEST_F(ProcessWindow, RefusedAttachShowsTwoPlainBoxesThenTheWindowUntilWyjscie) {
  // A marker: if the program so much as emptied the file before the attach succeeded, the last
  // check of this test would fail.
  WriteFileBytes(Output(), "old");
  std::vector<std::string> args = Args("ETYK");
  args[4] = "wrong";
  auto program = Start(args);

  const auto first = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(first) << program->Transcript();
  EXPECT_EQ(first->name, "etykiety");
  EXPECT_FALSE(IsMainWindowSize(*first)) << "the main window is not behind the box";
  // The search ignores case, so the box captioned "etykiety" matches too. A list of exactly this
  // one id therefore means that no main window is on the screen beside it.
  EXPECT_EQ(VisibleWindowsNamed("^Etykiety$"), std::vector<std::string>{first->id});
  // Compared whole. The server's sentence of about a hundred characters must come out as one line,
  // however the box wraps it for drawing.
  EXPECT_EQ(CopyToClipboard(first->id),
            "---------------------------\n"
            "etykiety\n"
            "---------------------------\n"
            "Your user name and password are not defined. Ask your database administrator to "
            "set up a Firebird login\n"
            "---------------------------\n"
            "OK\n"
            "---------------------------\n");
  // A window is mapped before it is painted, so the pixel below may be read only once the drawing
  // has been seen.
  const std::string shot = ArtifactDir() + "/refused-first-box.png";
  ASSERT_TRUE(ScreenshotWhenDrawn(shot, first->id, 2, 2, kAppear));
  EXPECT_EQ(IconPixelColour(shot), kWindowGrey) << "a plain box has no icon";
  // The first box is closed with the keyboard and the second with its button, so both ways are
  // covered.
  PressKey(first->id, "Return");

  const auto second = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(second) << program->Transcript();
  EXPECT_EQ(second->name, "etykiety");
  EXPECT_FALSE(IsMainWindowSize(*second));
  // Both boxes have the same caption; the id is what shows that this is a new one.
  EXPECT_NE(first->id, second->id);
  // The line break on either side makes this a complete line of the copy, with nothing before or
  // after the host and path.
  EXPECT_NE(CopyToClipboard(second->id)
                .find("\nBrak dostępu do bazy " + TestServer::Host() + ":" + database_ + "\n"),
            std::string::npos);
  ASSERT_TRUE(
      ScreenshotWhenDrawn(ArtifactDir() + "/refused-second-box.png", second->id, 2, 2, kAppear));
  ClickOk(WindowGeometry(second->id));

  const auto main = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(main) << program->Transcript();
  EXPECT_EQ(main->name, "Etykiety");
  EXPECT_TRUE(IsMainWindowSize(*main)) << main->width << "x" << main->height;
  // The boxes would match this name as well, so the single id also shows that both are gone.
  EXPECT_EQ(VisibleWindowsNamed("^Etykiety$"), std::vector<std::string>{main->id});
  const Geometry geometry = WindowGeometry(main->id);
  EXPECT_EQ(geometry.width, 624);
  EXPECT_EQ(geometry.height, 222);
  EXPECT_FALSE(program->Wait(kStays)) << "the window stays after a refused attach";

  ClickWyjscie(geometry);
  // Wyjscie is an ordinary way to close the window, yet the status is 2: the refused attach
  // decides it, not the button.
  const auto status = program->Wait(seconds(30));
  ASSERT_TRUE(status) << program->Transcript();
  EXPECT_EQ(*status, 2) << program->Transcript();
  // Two boxes and the main window. A further window that only flashed up would make it four.
  EXPECT_EQ(program->LinesStartingWith("map ").size(), 3u) << program->Transcript();
  EXPECT_EQ(ReadFileBytes(Output()), "old");
}

// Here the attach succeeds and the job fails, as the database has no NIE_MA. That gives one box
// with an icon instead of two plain ones.
TEST_F(ProcessWindow, FailedJobShowsTheErrorBoxThenTheWindowStays) {
  auto program = Start(Args("NIE_MA"));

  const auto box = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(box) << program->Transcript();
  EXPECT_EQ(box->name, "etykiety");
  EXPECT_FALSE(IsMainWindowSize(*box));
  EXPECT_EQ(CopyToClipboard(box->id),
            "---------------------------\n"
            "etykiety\n"
            "---------------------------\n"
            "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNIE_MA\n"
            "At line 1, column 15.\n"
            "---------------------------\n"
            "OK\n"
            "---------------------------\n");
  const std::string box_shot = ArtifactDir() + "/failure-box.png";
  ASSERT_TRUE(ScreenshotWhenDrawn(box_shot, box->id, 2, 2, kAppear));
  // The counterpart of the grey check on the plain box: the same helper must find red here, which
  // shows that it looks at the right place.
  EXPECT_EQ(IconPixelColour(box_shot), kStopRed) << "the stop icon";
  // Kept as an artifact only. It has to be taken before the click below closes the box.
  Screenshot(ArtifactDir() + "/failure-box-screen.png");
  ClickOk(WindowGeometry(box->id));

  const auto main = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(main) << program->Transcript();
  EXPECT_TRUE(IsMainWindowSize(*main)) << main->width << "x" << main->height;
  // The transcript names the window by id, so this is the box itself leaving the screen, once.
  EXPECT_TRUE(program->LinesStartingWith("unmap " + box->id).size() == 1)
      << "OK closed the box: " << program->Transcript();
  EXPECT_FALSE(program->Wait(kStays)) << "the window stays after a failure";
  const std::string window_shot = ArtifactDir() + "/failure-window-only.png";
  ASSERT_TRUE(ScreenshotWhenDrawn(window_shot, main->id, 300, 150, kAppear));
  Screenshot(ArtifactDir() + "/failure-window-screen.png");
  // The two moments of the failure side by side, as the README shows them.
  EXPECT_TRUE(
      SideBySide(ArtifactDir() + "/failure-window.png", box_shot, *box, window_shot, *main));

  // The close box ends the program, with the failed job's status.
  CloseAsWindowManager(main->id);
  const auto status = program->Wait(seconds(30));
  ASSERT_TRUE(status) << program->Transcript();
  EXPECT_EQ(*status, 2) << program->Transcript();
}

// A start-up failure gives status 1, where a refused attach or a failed job gives 2. The program
// gets no arguments, and the complaint is still about the display, so opening it comes before any
// check of them.
TEST_F(ProcessWindow, ADisplayThatCannotBeOpenedIsAStartUpFailure) {
  const ProcessResult result =
      RunProgram({EtykietyBinary()}, {{"ETYKIETY_UI", "window"}, {"DISPLAY", ":4242"}}, "", 30);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "etykiety: error: Cannot open the display \":4242\"\n");
}

}  // namespace
