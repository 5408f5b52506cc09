// The window backend on a real X server, driven through UserInterface by
// ui_driver and watched from outside: x_probe reports every window mapped,
// xdotool presses keys and clicks, xwininfo tells where windows are.
#include <gtest/gtest.h>

#include "tests/test_support.h"
#include "tests/ui/x_session.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds kAppear = seconds(20);
// How long a window that is meant to stay is watched for closing by itself.
constexpr milliseconds kStays = milliseconds(300);

class WindowBackend : public DisplayTest {
 protected:
  // ui_driver in one mode, under x_probe, which reports its windows.
  static std::unique_ptr<BackgroundProgram> StartDriver(const std::string& mode) {
    return StartUnderProbe({UiDriverBinary(), mode});
  }
};

TEST_F(WindowBackend, GoodRunEndsByItselfAndMapsNoWindow) {
  auto driver = StartDriver("good");
  const auto status = driver->Wait(seconds(30));
  ASSERT_TRUE(status.has_value()) << driver->Transcript();
  EXPECT_EQ(*status, 0) << driver->Transcript();
  EXPECT_EQ(driver->LinesStartingWith("driver: loop ended").size(), 1u) << driver->Transcript();
  // Nothing at all came on the screen, not even for a moment.
  EXPECT_TRUE(driver->LinesStartingWith("map ").empty()) << driver->Transcript();
  EXPECT_TRUE(VisibleWindowsNamed("^Etykiety$").empty());
}

TEST_F(WindowBackend, TwoPlainBoxesInOrderThenTheWindowUntilWyjscie) {
  auto driver = StartDriver("refused");

  // The first box, with no main window behind it.
  const auto first = NextMappedWindow(*driver, kAppear);
  ASSERT_TRUE(first) << driver->Transcript();
  EXPECT_EQ(first->name, "Ui_driver");
  EXPECT_TRUE(VisibleWindowsNamed("^Etykiety$").empty());
  EXPECT_EQ(CopyToClipboard(first->id),
            "---------------------------\n"
            "Ui_driver\n"
            "---------------------------\n"
            "Unable to complete network request to host \"nohost\".\n"
            "Failed to locate host machine.\n"
            "---------------------------\n"
            "OK\n"
            "---------------------------\n");
  const std::string first_shot = ArtifactDir() + "/driver-plain-box.png";
  ASSERT_TRUE(ScreenshotWhenDrawn(first_shot, first->id, 2, 2, kAppear));
  // No icon: where the error box has its stop sign, the plain box is background.
  EXPECT_EQ(IconPixelColour(first_shot), kWindowGrey);
  PressKey(first->id, "Return");
  ASSERT_TRUE(driver->NextLine("driver: first box closed", kAppear)) << driver->Transcript();

  // The second box, after the first has gone; closed with its button.
  const auto second = NextMappedWindow(*driver, kAppear);
  ASSERT_TRUE(second) << driver->Transcript();
  EXPECT_EQ(second->name, "Ui_driver");
  EXPECT_NE(CopyToClipboard(second->id).find("\nBrak dostępu do bazy nohost:/db/test.fdb\n"),
            std::string::npos);
  ClickOk(WindowGeometry(second->id));
  ASSERT_TRUE(driver->NextLine("driver: second box closed", kAppear)) << driver->Transcript();

  // Then the main window, which stays.
  const auto main = NextMappedWindow(*driver, kAppear);
  ASSERT_TRUE(main) << driver->Transcript();
  EXPECT_EQ(main->name, "Etykiety");
  EXPECT_EQ(VisibleWindowsNamed("^Etykiety$"), std::vector<std::string>{main->id});
  const Geometry geometry = WindowGeometry(main->id);
  EXPECT_EQ(geometry.width, 624);
  EXPECT_EQ(geometry.height, 222);
  EXPECT_FALSE(driver->Wait(kStays)) << driver->Transcript();

  ClickWyjscie(geometry);
  const auto status = driver->Wait(seconds(20));
  ASSERT_TRUE(status) << driver->Transcript();
  EXPECT_EQ(*status, 0) << driver->Transcript();
  // Through the button's own handler.
  EXPECT_EQ(driver->LinesStartingWith("driver: Wyjscie clicked").size(), 1u)
      << driver->Transcript();
  EXPECT_TRUE(driver->NextLine("driver: loop ended", milliseconds(0))) << driver->Transcript();
}

TEST_F(WindowBackend, ErrorBoxHasTheStopIconAndTheWindowClosesOnlyWhenAsked) {
  auto driver = StartDriver("error");
  const auto box = NextMappedWindow(*driver, kAppear);
  ASSERT_TRUE(box) << driver->Transcript();
  EXPECT_EQ(box->name, "Ui_driver");
  EXPECT_NE(CopyToClipboard(box->id).find("\nDynamic SQL Error\nSQL error code = -204\nTable "
                                          "unknown\nNO_SUCH_TABLE\nAt line 1, column 15.\n"),
            std::string::npos);
  const std::string shot = ArtifactDir() + "/driver-error-box.png";
  ASSERT_TRUE(ScreenshotWhenDrawn(shot, box->id, 2, 2, kAppear));
  EXPECT_EQ(IconPixelColour(shot), kStopRed);
  Screenshot(ArtifactDir() + "/driver-error-screen.png");
  // Five lines of text: the box grows to hold them all.
  const Geometry box_geometry = WindowGeometry(box->id);
  EXPECT_GE(box_geometry.height, 5 * 12 + 12 + 23 + 12);
  ClickOk(box_geometry);
  ASSERT_TRUE(driver->NextLine("driver: error box closed", kAppear)) << driver->Transcript();

  const auto main = NextMappedWindow(*driver, kAppear);
  ASSERT_TRUE(main) << driver->Transcript();
  EXPECT_EQ(main->name, "Etykiety");
  // Escape is no way to close the form; the window manager's close box is.
  PressKey(main->id, "Escape");
  EXPECT_FALSE(driver->Wait(kStays)) << driver->Transcript();
  CloseAsWindowManager(main->id);
  const auto status = driver->Wait(seconds(20));
  ASSERT_TRUE(status) << driver->Transcript();
  EXPECT_EQ(*status, 0) << driver->Transcript();
  // The close box asks to close at once, not through the button's handler.
  EXPECT_TRUE(driver->LinesStartingWith("driver: Wyjscie clicked").empty()) << driver->Transcript();
}

TEST_F(WindowBackend, LongTextsWrapAndTallOnesAreCutToTheScreen) {
  auto driver = StartDriver("long");
  const auto box = NextMappedWindow(*driver, kAppear);
  ASSERT_TRUE(box) << driver->Transcript();
  const Geometry geometry = WindowGeometry(box->id);
  EXPECT_GE(geometry.x, 0);
  EXPECT_LE(geometry.x + geometry.width, 1024);
  EXPECT_LE(geometry.width, 600);
  // 40 words and a 150-character path need several lines at that width.
  EXPECT_GE(geometry.height, 12 + 5 * 12 + 14 + 23 + 12);
  ASSERT_TRUE(ScreenshotWhenDrawn(ArtifactDir() + "/driver-long-box.png", box->id, 2, 2, kAppear));
  // 80 lines more than the screen holds: the box is cut to the screen, the
  // copy keeps every line.
  EXPECT_GE(geometry.y, 0);
  EXPECT_LE(geometry.y + geometry.height, 768);
  const std::string copy = CopyToClipboard(box->id);
  EXPECT_NE(copy.find("/goes/on/and/on.fdb\nwiersz 1\n"), std::string::npos) << copy;
  EXPECT_NE(copy.find("\nwiersz 80\n"), std::string::npos) << copy;
  PressKey(box->id, "Escape");
  const auto status = driver->Wait(seconds(20));
  ASSERT_TRUE(status) << driver->Transcript();
  EXPECT_EQ(*status, 0) << driver->Transcript();
}

TEST_F(WindowBackend, BusyCursorOnEveryWindowWhileBusyOnly) {
  auto driver = StartDriver("busy");
  const auto busy_box = NextMappedWindow(*driver, kAppear);
  ASSERT_TRUE(busy_box) << driver->Transcript();
  const Geometry busy_geometry = WindowGeometry(busy_box->id);
  EXPECT_EQ(CursorOnceItIs(busy_geometry.x + 4, busy_geometry.y + 4, "watch", kAppear), "watch");
  PressKey(busy_box->id, "Return");

  const auto idle_box = NextMappedWindow(*driver, kAppear);
  ASSERT_TRUE(idle_box) << driver->Transcript();
  const Geometry idle_geometry = WindowGeometry(idle_box->id);
  EXPECT_NE(CursorAt(idle_geometry.x + 4, idle_geometry.y + 4), "watch");
  PressKey(idle_box->id, "Return");

  // Busy again when the main window comes on screen: it shows the wait cursor too.
  const auto main = NextMappedWindow(*driver, kAppear);
  ASSERT_TRUE(main) << driver->Transcript();
  const Geometry main_geometry = WindowGeometry(main->id);
  EXPECT_EQ(CursorOnceItIs(main_geometry.x + 100, main_geometry.y + 100, "watch", kAppear),
            "watch");
  ClickWyjscie(main_geometry);
  const auto status = driver->Wait(seconds(20));
  ASSERT_TRUE(status) << driver->Transcript();
  EXPECT_EQ(*status, 0) << driver->Transcript();
}

}  // namespace
