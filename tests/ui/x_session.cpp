/*
 * Drives and observes a program's windows from GoogleTest tests by running command-line tools
 * (xdotool, xwininfo, ImageMagick and x_probe) and reading what they print. A program started
 * under `x_probe maps` has its pid and window ids reported as lines of text, and those ids then go
 * to the helpers that press keys, measure, photograph or close a window. No X connection is held
 * here: pointer, focus and clipboard live in the display, so what one helper changes is what the
 * next one finds.
 */
#include "tests/ui/x_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every helper tool call is bounded; none of them should take long.
constexpr int kToolTimeoutS = 20;

// A non-zero exit marks the test as failed but does not stop it, so callers still get whatever
// output there was. Where a non-zero exit is an ordinary answer, RunProgram is called directly
// instead.
ProcessResult RunTool(const std::vector<std::string>& argv) {
  const ProcessResult result = RunProgram(argv, {}, "", kToolTimeoutS);
  std::string command;
  for (const auto& arg : argv) command += arg + " ";
  EXPECT_EQ(result.exit_status, 0) << command << "\n" << result.out << result.err;
  return result;
}

std::string Xdotool() { return "/usr/bin/xdotool"; }

}  // namespace

namespace {

// "map 4194307 640x480 Two words" gives id 4194307, 640 by 480 and the name "Two words": the name
// is the rest of the line because titles may hold spaces. A window without a title still parses,
// with an empty name.
std::optional<MappedWindow> ParseMap(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  std::string size;
  MappedWindow window;
  if (!(in >> word >> window.id >> size) || word != "map") return std::nullopt;
  if (std::sscanf(size.c_str(), "%dx%d", &window.width, &window.height) != 2) return std::nullopt;
  std::getline(in >> std::ws, window.name);
  return window;
}

}  // namespace

std::optional<pid_t> ProbedPid(BackgroundProgram& probe, std::chrono::milliseconds timeout) {
  const auto line = probe.NextLine("pid ", timeout);
  if (!line) return std::nullopt;
  // Skips the four characters of "pid ", so "pid 1234" gives 1234.
  return static_cast<pid_t>(std::atoi(line->c_str() + 4));
}

// An empty result can mean either that no line came or that ParseMap rejected the one that did.
std::optional<MappedWindow> NextMappedWindow(BackgroundProgram& program,
                                             std::chrono::milliseconds timeout) {
  const auto line = program.NextLine("map ", timeout);
  if (!line) return std::nullopt;
  return ParseMap(*line);
}

Geometry WindowGeometry(const std::string& id) {
  const ProcessResult result = RunTool({"/usr/bin/xwininfo", "-id", id});
  Geometry geometry;
  std::istringstream in(result.out);
  std::string line;
  // atoi skips the padding after the colon, so "  Width: 640" gives 640.
  auto value = [](const std::string& text) {
    return std::atoi(text.substr(text.find(':') + 1).c_str());
  };
  while (std::getline(in, line)) {
    if (line.find("Absolute upper-left X:") != std::string::npos) geometry.x = value(line);
    if (line.find("Absolute upper-left Y:") != std::string::npos) geometry.y = value(line);
    // The capital W matters: xwininfo also prints "Border width:", which must not overwrite this
    // value.
    if (line.find("Width:") != std::string::npos) geometry.width = value(line);
    if (line.find("Height:") != std::string::npos) geometry.height = value(line);
  }
  return geometry;
}

std::vector<std::string> VisibleWindowsNamed(const std::string& pattern) {
  // xdotool search exits 1 when nothing matches.
  const ProcessResult result =
      RunProgram({Xdotool(), "search", "--onlyvisible", "--name", pattern}, {}, "", kToolTimeoutS);
  std::vector<std::string> ids;
  std::istringstream in(result.out);
  std::string id;
  while (in >> id) ids.push_back(id);
  return ids;
}

// Without --sync the key could be sent before the focus has moved, and reach another window.
void PressKey(const std::string& id, const std::string& key) {
  RunTool({Xdotool(), "windowfocus", "--sync", id});
  // A separate call: chained after windowfocus, xdotool would send the key as
  // a synthetic event, which is not what a keyboard does.
  RunTool({Xdotool(), "key", "--clearmodifiers", key});
}

void ClickAt(int x, int y) {
  RunTool({Xdotool(), "mousemove", "--sync", std::to_string(x), std::to_string(y)});
  RunTool({Xdotool(), "click", "1"});
}

std::string CursorAt(int x, int y) {
  std::string out = RunTool({XProbeBinary(), "cursor", std::to_string(x), std::to_string(y)}).out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Tries at least once, and returns the last cursor seen even after the time-out, so a failed
// comparison shows what was there instead. Each try moves the pointer to the point again.
std::string CursorOnceItIs(int x, int y, const std::string& expected,
                           std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::string seen;
  do {
    seen = CursorAt(x, y);
    if (seen == expected) break;
    usleep(50000);
  } while (Clock::now() < deadline);
  return seen;
}

std::string CopyToClipboard(const std::string& id) {
  // Without an owner first, an earlier box's copy cannot pass for this one's.
  RunTool({XProbeBinary(), "clear-clipboard"});
  PressKey(id, "ctrl+c");
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  do {
    // x_probe exits 1 while the clipboard has no owner, which is expected until the program has
    // handled the key, so this must not go through RunTool.
    const ProcessResult result = RunProgram({XProbeBinary(), "clipboard"}, {}, "", kToolTimeoutS);
    if (result.exit_status == 0) return result.out;
    usleep(50000);
  } while (Clock::now() < deadline);
  return "";
}

// Returns once the request is sent; the window may still be open then.
void CloseAsWindowManager(const std::string& id) { RunTool({XProbeBinary(), "close", id}); }

void Screenshot(const std::string& path, const std::string& window_id) {
  RunTool({"/usr/bin/import", "-window", window_id, path});
}

// Each try overwrites the file at `path`, so after a time-out the last picture remains there. The
// point x, y is counted within the picture, not the screen.
bool ScreenshotWhenDrawn(const std::string& path, const std::string& window_id, int x, int y,
                         std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  do {
    Screenshot(path, window_id);
    if (PixelColour(path, x, y) == kWindowGrey) return true;
    usleep(50000);
  } while (Clock::now() < deadline);
  return false;
}

bool SideBySide(const std::string& path, const std::string& box_png, const MappedWindow& box,
                const std::string& window_png, const MappedWindow& window) {
  // Both halves get the window's height plus 32, since +append joins them in a row. With a box 400
  // wide and a window of 640x480 they are 448x512 and 672x512, together 1120x512.
  const std::string height = std::to_string(window.height + 32);
  const ProcessResult montage = RunProgram(
      {"/usr/bin/convert", "-background", "#303030", "-gravity", "center", "(", box_png, "-extent",
       std::to_string(box.width + 48) + "x" + height, ")", "(", window_png, "-extent",
       std::to_string(window.width + 32) + "x" + height, ")", "+append", "+repage", path},
      {}, "", 30);
  EXPECT_EQ(montage.exit_status, 0) << montage.err;
  return montage.exit_status == 0;
}

std::string PixelColour(const std::string& png, int x, int y) {
  const ProcessResult result =
      RunTool({"/usr/bin/convert", png, "-crop",
               "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-depth", "8", "txt:-"});
  // "0,0: (196,43,28)  #C42B1C  srgb(196,43,28)"
  const size_t hash = result.out.find('#', result.out.find('\n'));
  return hash == std::string::npos ? "" : result.out.substr(hash, 7);
}

std::string UiDriverBinary() { return UI_DRIVER_BINARY; }
std::string XProbeBinary() { return X_PROBE_BINARY; }

std::string ArtifactDir() {
  const std::string dir = std::string(ETYKIETY_BUILD_DIR) + "/tests/ui/screenshots";
  std::filesystem::create_directories(dir);
  return dir;
}

// The returned program is the probe, not the one under test, whose own pid comes from ProbedPid.
// The probe kills its command after 90 seconds.
std::unique_ptr<BackgroundProgram> StartUnderProbe(const std::vector<std::string>& argv,
                                                   const std::map<std::string, std::string>& env) {
  std::vector<std::string> probed = {XProbeBinary(), "maps", "--timeout", "90", "--"};
  probed.insert(probed.end(), argv.begin(), argv.end());
  return std::make_unique<BackgroundProgram>(probed, env);
}

// Integer halves make the offset 573, 21, so a window at 100,50 is clicked at 673,71.
void ClickWyjscie(const Geometry& window) {
  ClickAt(window.x + 536 + 75 / 2, window.y + 9 + 25 / 2);
}

// Measured from the bottom edge, so it holds for boxes of different heights: a 300x150 box at
// 200,100 is clicked at 350,227.
void ClickOk(const Geometry& box) { ClickAt(box.x + box.width / 2, box.y + box.height - 12 - 11); }

// The icon's 32 x 32 square starts 12 pixels in from the box's top left corner.
std::string IconPixelColour(const std::string& png) { return PixelColour(png, 12 + 16, 12 + 4); }

// A fatal failure here makes GoogleTest skip the test body, so no helper runs without a display.
void DisplayTest::SetUp() {
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display != nullptr && *display != '\0')
      << "DISPLAY is not set: run the tests under tests/xvfb (scripts/test does)";
}
