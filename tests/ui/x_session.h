#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/test_support.h"

// Drives programs on the test's X display (tests/xvfb provides one) the way a
// person would: xdotool for the pointer and the keyboard, xwininfo for where
// windows are, x_probe for what those tools do not tell (windows mapped, the
// cursor shown, the clipboard), ImageMagick's import for screenshots.

/// A program started under `x_probe maps`, which reports every window it maps
/// and, first, the program's own pid ("pid N", see ProbedPid).
std::unique_ptr<BackgroundProgram> StartUnderProbe(
    const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {});

/// The pid of the program that `x_probe maps` runs, once it has said it.
std::optional<pid_t> ProbedPid(BackgroundProgram& probe, std::chrono::milliseconds timeout);

/// A top-level window as x_probe reported its map: "map ID WIDTHxHEIGHT NAME".
struct MappedWindow {
  std::string id;
  int width = 0;
  int height = 0;
  std::string name;
};

/// The next window the program under `x_probe maps` puts on the screen.
std::optional<MappedWindow> NextMappedWindow(BackgroundProgram& program,
                                             std::chrono::milliseconds timeout);

struct Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
/// Where the window is on the screen and its size (xwininfo).
Geometry WindowGeometry(const std::string& id);

/// The visible windows whose name matches the regular expression (xdotool search).
std::vector<std::string> VisibleWindowsNamed(const std::string& pattern);

/// Gives the window the keyboard focus and types the key (xdotool key names).
void PressKey(const std::string& id, const std::string& key);

/// Moves the pointer to x,y and clicks the left button.
void ClickAt(int x, int y);

/// Clicks the main window's "Wyjscie" (536, 9, 75 x 25 in the client area).
void ClickWyjscie(const Geometry& window);

/// Clicks a message box's "OK": centred, 12 pixels above the bottom edge, 23 high.
void ClickOk(const Geometry& box);

/// The cursor shown at x,y: "watch" for the wait cursor (x_probe cursor).
std::string CursorAt(int x, int y);

/// The cursor at x,y once it is `expected`, or the last one seen after `timeout`.
std::string CursorOnceItIs(int x, int y, const std::string& expected,
                           std::chrono::milliseconds timeout);

/// What a Ctrl+C in the window puts on the clipboard (empty when nothing does).
std::string CopyToClipboard(const std::string& id);

/// Asks the window to close, as a window manager's close box does.
void CloseAsWindowManager(const std::string& id);

/// A screenshot of the whole screen, or of one window, as a PNG file.
void Screenshot(const std::string& path, const std::string& window_id = "root");

/// A screenshot of the window once it is drawn: once the pixel at x,y shows the
/// windows' background grey. False when that does not happen within `timeout`.
bool ScreenshotWhenDrawn(const std::string& path, const std::string& window_id, int x, int y,
                         std::chrono::milliseconds timeout);

/// The screenshots of a box and of the main window side by side on a dark
/// ground, each with a margin, as one PNG file; false when ImageMagick fails.
bool SideBySide(const std::string& path, const std::string& box_png, const MappedWindow& box,
                const std::string& window_png, const MappedWindow& window);

/// The colour of one pixel of a PNG file as ImageMagick writes it ("#RRGGBB").
std::string PixelColour(const std::string& png, int x, int y);

/// The windows' background grey, and the red of the error box's stop sign.
inline constexpr char kWindowGrey[] = "#C0C0C0";
inline constexpr char kStopRed[] = "#C42B1C";

/// The colour of a message box's screenshot where its icon would be: the
/// stop sign's red, or the background grey in a box without an icon.
std::string IconPixelColour(const std::string& png);

/// The build's tools.
std::string UiDriverBinary();
std::string XProbeBinary();
/// The folder that keeps the tests' screenshots.
std::string ArtifactDir();

/// The window tests' fixture: each test needs the display tests/xvfb provides.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
};
