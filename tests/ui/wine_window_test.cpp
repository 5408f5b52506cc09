// The Windows program under wine on the test's X display, driven like the
// Linux window tests: x_probe reports the windows it maps, xdotool presses
// keys and clicks. Each entry tests one bitness's program, the one its
// ETYKIETY_WINDOWS_ARCH names (x86_64 or i686), under wine of that bitness.
// Its client library is the stand-in gds32.dll of the same Windows build
// (tests/gds32_double), which refuses the password "wrong" and any relation
// whose name does not begin with ETYK. The boxes' caption is the
// application title, "etykiety" for etykiety.exe; the main window's is
// "Etykiety". Wine lets the window manager draw the frames: an X window is the
// Windows window's client area.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "tests/test_support.h"
#include "tests/ui/x_session.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds kAppear = seconds(30);
constexpr milliseconds kStays = milliseconds(300);

// A path as the Windows program sees it: wine's drive Z: is the root folder.
std::string WinePath(const std::string& path) {
  std::string windows = "Z:" + path;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

// Wine's button face, the background of its boxes and of the main window.
constexpr char kWineButtonFace[] = "#F5F5F5";

// True when the screenshot holds some dark pixel: text has been drawn.
bool ShowsText(const std::string& png) {
  const ProcessResult darkest = RunProgram(
      {"/usr/bin/convert", png, "-format", "%[fx:minima.intensity]", "info:"}, {}, "", 30);
  return darkest.exit_status == 0 && std::strtod(darkest.out.c_str(), nullptr) < 0.5;
}

// A screenshot of the window once wine has drawn it (its corner shows the
// button face, and its text is there: a box or a window has text, and wine
// paints it after the background), or false when that does not happen in time.
bool ScreenshotWhenDrawnIn(const std::string& path, const std::string& window_id) {
  const auto deadline = std::chrono::steady_clock::now() + kAppear;
  do {
    Screenshot(path, window_id);
    if (PixelColour(path, 2, 2) == kWineButtonFace && ShowsText(path)) return true;
    usleep(50000);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

bool IsMainWindowSize(const MappedWindow& window) {
  return window.width == 624 && window.height == 222;
}

// True when the screenshot shows the stop icon's red somewhere in the box's
// icon place (left of the text, below the top edge).
bool ShowsStopIcon(const std::string& png) {
  const ProcessResult pixels = RunProgram(
      {"/usr/bin/convert", png, "-crop", "40x50+8+8", "-depth", "8", "txt:-"}, {}, "", 30);
  EXPECT_EQ(pixels.exit_status, 0) << pixels.err;
  std::istringstream lines(pixels.out);
  std::string line;
  while (std::getline(lines, line)) {
    // "12,30: (252,72,72)  #FC4848  srgb(252,72,72)"
    int red = 0, green = 0, blue = 0;
    const size_t open = line.find('(');
    if (open == std::string::npos ||
        std::sscanf(line.c_str() + open, "(%d,%d,%d", &red, &green, &blue) != 3) {
      continue;
    }
    if (red > 180 && green < 90 && blue < 90) return true;
  }
  return false;
}

// The Windows build tree of the entry's bitness, and the script that runs its
// programs under wine.
struct WindowsBuild {
  std::string name;  // x86_64 or i686
  std::string dir;
  std::string wine;
};

std::optional<WindowsBuild> EntrysWindowsBuild() {
  const char* arch = std::getenv("ETYKIETY_WINDOWS_ARCH");
  const std::string tests = std::string(ETYKIETY_SOURCE_DIR) + "/tests/";
  if (arch == nullptr) return std::nullopt;
  if (std::string(arch) == "x86_64") {
    return WindowsBuild{"x86_64", WINDOWS_BUILD_ROOT "/x86_64", tests + "wine"};
  }
  if (std::string(arch) == "i686") {
    return WindowsBuild{"i686", WINDOWS_BUILD_ROOT "/i686", tests + "wine32"};
  }
  return std::nullopt;
}

// The bounding box of what is drawn on the button band in the top `height`
// rows of the main window's screenshot: the pixels that are not the button
// face colour, leaving out the band's own bevel along its edges. The button
// is all there is: its frame marks its edges.
std::optional<Geometry> DrawnOnThePanel(const std::string& png, int width, int height) {
  constexpr int kBevel = 2;
  const ProcessResult pixels =
      RunProgram({"/usr/bin/convert", png, "-crop",
                  std::to_string(width - 2 * kBevel) + "x" + std::to_string(height - kBevel) + "+" +
                      std::to_string(kBevel) + "+" + std::to_string(kBevel),
                  "+repage", "-depth", "8", "txt:-"},
                 {}, "", 30);
  EXPECT_EQ(pixels.exit_status, 0) << pixels.err;
  int left = width, top = height, right = -1, bottom = -1;
  std::istringstream lines(pixels.out);
  std::string line;
  while (std::getline(lines, line)) {
    // "12,30: (245,245,245)  #F5F5F5  grey96"
    int x = 0, y = 0;
    const size_t hash = line.find('#');
    if (std::sscanf(line.c_str(), "%d,%d:", &x, &y) != 2 || hash == std::string::npos ||
        line.compare(hash, 7, kWineButtonFace) == 0) {
      continue;
    }
    left = std::min(left, x + kBevel);
    top = std::min(top, y + kBevel);
    right = std::max(right, x + kBevel);
    bottom = std::max(bottom, y + kBevel);
  }
  if (right < 0) return std::nullopt;
  return Geometry{left, top, right - left + 1, bottom - top + 1};
}

// How many pixels of the images that the window gives the window manager and
// the task bar as its icons (_NET_WM_ICON: width, height, then ARGB pixels,
// for each image) are exactly `argb`.
int IconPixelsOfColour(const std::string& window_id, uint32_t argb) {
  const ProcessResult icon =
      RunProgram({"/usr/bin/xprop", "-id", window_id, "-notype", "32c", "_NET_WM_ICON"});
  EXPECT_EQ(icon.exit_status, 0) << icon.err;
  const size_t equals = icon.out.find('=');
  if (equals == std::string::npos) return 0;  // "_NET_WM_ICON:  not found."
  std::istringstream numbers(icon.out.substr(equals + 1));
  int count = 0;
  std::string number;
  while (std::getline(numbers, number, ',')) {
    if (std::strtoul(number.c_str(), nullptr, 10) == argb) ++count;
  }
  return count;
}

// The blue of the tile that the program's icon (scripts/make_icon) is drawn on.
constexpr uint32_t kIconTileBlue = 0xFF1F5FA8;

// Wine's screen DPI for the processes that start while it lives (its
// LogPixels setting, which each process reads as it starts); back to the
// default 96 when dropped.
class WineScreenDpi {
 public:
  explicit WineScreenDpi(int dpi) {
    if (dpi != 96)
      Reg({"add", kKey, "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"});
  }
  ~WineScreenDpi() { Reg({"delete", kKey, "/v", "LogPixels", "/f"}); }
  WineScreenDpi(const WineScreenDpi&) = delete;
  WineScreenDpi& operator=(const WineScreenDpi&) = delete;

 private:
  static void Reg(std::vector<std::string> args) {
    args.insert(args.begin(), {std::string(ETYKIETY_SOURCE_DIR) + "/tests/wine", "reg"});
    // In the prefix that the program's own LANG selects.
    RunProgram(args, {{"LANG", "pl_PL.UTF-8"}}, "", 60);
  }
  static constexpr char kKey[] = "HKCU\\Control Panel\\Desktop";
};

class ProgramWindow : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    const char* prefix = std::getenv("WINEPREFIX");
    ASSERT_TRUE(prefix != nullptr && *prefix != '\0')
        << "WINEPREFIX is not set: run the tests under tests/wineprefix (scripts/test does)";
    const std::optional<WindowsBuild> build = EntrysWindowsBuild();
    ASSERT_TRUE(build) << "ETYKIETY_WINDOWS_ARCH must be x86_64 or i686 (the ctest entries set it)";
    build_ = *build;
  }

  std::vector<std::string> Args(const std::string& code, const std::string& password) const {
    return {code,
            "baza.fdb",
            "serwer",
            "ANNA",
            password,
            WinePath(dir_.File("scratch.csv")),
            WinePath(Output()),
            ""};
  }
  std::string Output() const { return dir_.File("out.csv"); }

  // etykiety.exe under x_probe, in the form a Windows desktop gives it (no
  // ETYKIETY_UI), with the stand-in client unless told otherwise.
  std::unique_ptr<BackgroundProgram> Start(
      const std::vector<std::string>& args,
      const std::optional<std::string>& client = std::nullopt) const {
    std::vector<std::string> argv = {build_.wine, build_.dir + "/etykiety.exe"};
    argv.insert(argv.end(), args.begin(), args.end());
    return StartUnderProbe(argv, {{"ETYKIETY_UI", ""},
                                  {"ETYKIETY_ANSI_CODEPAGE", ""},
                                  {"ETYKIETY_CLIENT_LIBRARY", client.value_or(DoubleClient())},
                                  {"LANG", "pl_PL.UTF-8"}});
  }

  // The stand-in client of the same bitness as the program.
  std::string DoubleClient() const {
    return WinePath(build_.dir + "/tests/gds32_double/client/gds32.dll");
  }

  WindowsBuild build_;
  TempDir dir_;
};

TEST_F(ProgramWindow, GoodRunEndsByItselfAndMapsNoWindow) {
  auto program = Start(Args("ETYK", "tajne"));
  const auto status = program->Wait(seconds(60));
  ASSERT_TRUE(status) << program->Transcript();
  EXPECT_EQ(*status, 0) << program->Transcript();
  EXPECT_TRUE(program->LinesStartingWith("map ").empty()) << program->Transcript();
  EXPECT_EQ(ReadFileBytes(Output()).substr(0, 10), "\xFF\xFE" + Utf16Le(u"BAZA"));
}

TEST_F(ProgramWindow, RefusedAttachShowsTwoPlainBoxesThenTheWindowUntilWyjscie) {
  WriteFileBytes(Output(), "old");
  auto program = Start(Args("ETYK", "wrong"));

  const auto first = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(first) << program->Transcript();
  EXPECT_EQ(first->name, "etykiety");
  EXPECT_FALSE(IsMainWindowSize(*first)) << "the main window is not behind the box";
  const std::string first_shot = ArtifactDir() + "/" + build_.name + "-wine-refused-first-box.png";
  ASSERT_TRUE(ScreenshotWhenDrawnIn(first_shot, first->id));
  EXPECT_FALSE(ShowsStopIcon(first_shot)) << "a plain box has no icon";
  PressKey(first->id, "Return");

  const auto second = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(second) << program->Transcript();
  EXPECT_EQ(second->name, "etykiety");
  EXPECT_NE(first->id, second->id);
  EXPECT_FALSE(IsMainWindowSize(*second));
  PressKey(second->id, "Return");

  const auto main = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(main) << program->Transcript();
  EXPECT_EQ(main->name, "Etykiety");
  EXPECT_TRUE(IsMainWindowSize(*main)) << main->width << "x" << main->height;
  EXPECT_FALSE(program->Wait(kStays)) << "the window stays after a refused attach";
  // Its own task-bar entry: nothing asks the window manager to leave it out.
  const ProcessResult state = RunProgram({"/usr/bin/xprop", "-id", main->id, "_NET_WM_STATE"});
  ASSERT_EQ(state.exit_status, 0) << state.err;
  // xprop names the property whether it is set or "not found".
  ASSERT_NE(state.out.find("_NET_WM_STATE"), std::string::npos) << state.out;
  EXPECT_EQ(state.out.find("SKIP_TASKBAR"), std::string::npos) << state.out;
  // With the program's icon, not Windows' default one: the tile's blue.
  EXPECT_GT(IconPixelsOfColour(main->id, kIconTileBlue), 100);

  ClickWyjscie(WindowGeometry(main->id));
  const auto status = program->Wait(seconds(30));
  ASSERT_TRUE(status) << program->Transcript();
  EXPECT_EQ(*status, 2) << program->Transcript();
  EXPECT_EQ(program->LinesStartingWith("map ").size(), 3u) << program->Transcript();
  EXPECT_EQ(ReadFileBytes(Output()), "old");
}

TEST_F(ProgramWindow, FailedJobShowsTheErrorBoxThenTheWindowStays) {
  auto program = Start(Args("NIE_MA", "tajne"));

  const auto box = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(box) << program->Transcript();
  EXPECT_EQ(box->name, "etykiety");
  EXPECT_FALSE(IsMainWindowSize(*box));
  const std::string box_shot = ArtifactDir() + "/" + build_.name + "-wine-failure-box.png";
  ASSERT_TRUE(ScreenshotWhenDrawnIn(box_shot, box->id));
  EXPECT_TRUE(ShowsStopIcon(box_shot)) << "the stop icon";
  // Five lines of the server's text: the box grows to hold them.
  EXPECT_GE(box->height, 5 * 11 + 25);
  PressKey(box->id, "Return");

  const auto main = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(main) << program->Transcript();
  EXPECT_TRUE(IsMainWindowSize(*main)) << main->width << "x" << main->height;
  EXPECT_EQ(program->LinesStartingWith("unmap " + box->id).empty(), false)
      << "Return closed the box: " << program->Transcript();
  // Escape is no way to close the form.
  PressKey(main->id, "Escape");
  EXPECT_FALSE(program->Wait(kStays)) << "the window stays after a failure";
  const std::string window_shot =
      ArtifactDir() + "/" + build_.name + "-wine-failure-window-only.png";
  ASSERT_TRUE(ScreenshotWhenDrawnIn(window_shot, main->id));
  // The two moments of the failure side by side, as docs/testing.md shows them.
  EXPECT_TRUE(SideBySide(ArtifactDir() + "/" + build_.name + "-wine-failure-window.png", box_shot,
                         *box, window_shot, *main));

  // The close box ends the program, with the failed job's status.
  CloseAsWindowManager(main->id);
  const auto status = program->Wait(seconds(30));
  ASSERT_TRUE(status) << program->Transcript();
  EXPECT_EQ(*status, 2) << program->Transcript();
}

TEST_F(ProgramWindow, TheWindowItsFontAndItsButtonFollowTheScreensDpi) {
  // The form's sizes at 96 DPI, and in proportion at 144 (150 %), rounded as
  // Windows' MulDiv rounds: the button 75 x 25 at 536, 9 in the button band.
  const struct {
    int dpi;
    int width, height;
    Geometry button;
    const char* screenshot;
  } cases[] = {
      {96, 624, 222, {536, 9, 75, 25}, "wine-96dpi-window.png"},
      {144, 936, 333, {804, 14, 113, 38}, "wine-144dpi-window.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " DPI");
    const WineScreenDpi screen(c.dpi);
    auto program = Start(Args("ETYK", "wrong"));
    for (int box = 0; box < 2; ++box) {
      const auto shown = NextMappedWindow(*program, kAppear);
      ASSERT_TRUE(shown) << program->Transcript();
      EXPECT_EQ(shown->name, "etykiety");
      PressKey(shown->id, "Return");
    }
    const auto main = NextMappedWindow(*program, kAppear);
    ASSERT_TRUE(main) << program->Transcript();
    EXPECT_EQ(main->name, "Etykiety");
    EXPECT_EQ(main->width, c.width);
    EXPECT_EQ(main->height, c.height);

    const std::string shot = ArtifactDir() + "/" + build_.name + "-" + c.screenshot;
    ASSERT_TRUE(ScreenshotWhenDrawnIn(shot, main->id));
    const std::optional<Geometry> button =
        DrawnOnThePanel(shot, c.width, c.button.y + c.button.height + 4);
    ASSERT_TRUE(button) << "no button in " << shot;
    EXPECT_EQ(button->x, c.button.x);
    EXPECT_EQ(button->y, c.button.y);
    EXPECT_EQ(button->width, c.button.width);
    EXPECT_EQ(button->height, c.button.height);

    // And it is the button: a click in its middle ends the program.
    const Geometry window = WindowGeometry(main->id);
    ClickAt(window.x + c.button.x + c.button.width / 2,
            window.y + c.button.y + c.button.height / 2);
    const auto status = program->Wait(seconds(30));
    ASSERT_TRUE(status) << program->Transcript();
    EXPECT_EQ(*status, 2);
  }
}

TEST_F(ProgramWindow, AMissingGds32DllIsAStartUpFailureInTheErrorBox) {
  auto program = Start(Args("ETYK", "tajne"), "");
  const auto box = NextMappedWindow(*program, kAppear);
  ASSERT_TRUE(box) << program->Transcript();
  EXPECT_EQ(box->name, "etykiety");
  const std::string shot = ArtifactDir() + "/" + build_.name + "-wine-startup-failure-box.png";
  ASSERT_TRUE(ScreenshotWhenDrawnIn(shot, box->id));
  EXPECT_TRUE(ShowsStopIcon(shot));
  PressKey(box->id, "Return");
  const auto status = program->Wait(seconds(30));
  ASSERT_TRUE(status) << program->Transcript();
  EXPECT_EQ(*status, 1) << program->Transcript();
  EXPECT_EQ(program->LinesStartingWith("map ").size(), 1u) << "no main window";
  EXPECT_FALSE(FileExists(Output()));
}

}  // namespace
