// The Win32 main window in this test's own process, at the DPI it is created
// at and after Windows tells it that its screen's DPI has changed
// (WM_DPICHANGED, as on a move to a screen of another scale): every size and
// the font follow in proportion, and come back. The DPI of a whole process
// under wine, the manifest's awareness among it, is the window tests' part
// (tests/ui/wine_window_test.cpp).
#include "ui/main_window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "ui/window_dpi_win32.h"

namespace {

struct Layout {
  int client_width, client_height;
  int panel_width, panel_height;
  RECT button;  // in the panel's client coordinates
  LONG font_height;
};

Layout LayoutOf(HWND window) {
  Layout layout{};
  RECT client;
  GetClientRect(window, &client);
  layout.client_width = client.right;
  layout.client_height = client.bottom;
  HWND panel = GetWindow(window, GW_CHILD);
  HWND button = panel != nullptr ? GetWindow(panel, GW_CHILD) : nullptr;
  if (panel == nullptr || button == nullptr) {
    ADD_FAILURE() << "the window has no panel with a button";
    return layout;
  }
  RECT panel_client;
  GetClientRect(panel, &panel_client);
  layout.panel_width = panel_client.right;
  layout.panel_height = panel_client.bottom;
  GetWindowRect(button, &layout.button);
  MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&layout.button), 2);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof font, &font);
  layout.font_height = font.lfHeight;
  return layout;
}

void ExpectLayout(HWND window, const Layout& expected) {
  const Layout actual = LayoutOf(window);
  EXPECT_EQ(actual.client_width, expected.client_width);
  EXPECT_EQ(actual.client_height, expected.client_height);
  EXPECT_EQ(actual.panel_width, expected.panel_width);
  EXPECT_EQ(actual.panel_height, expected.panel_height);
  EXPECT_EQ(actual.button.left, expected.button.left);
  EXPECT_EQ(actual.button.top, expected.button.top);
  EXPECT_EQ(actual.button.right - actual.button.left, expected.button.right - expected.button.left);
  EXPECT_EQ(actual.button.bottom - actual.button.top, expected.button.bottom - expected.button.top);
  EXPECT_EQ(actual.font_height, expected.font_height);
}

// What Windows sends on a change of the window's DPI: the new DPI, and where
// the window should go so that its client area keeps its proportions. The
// window's frame is drawn at this process's DPI, whatever the message says,
// so the suggested size holds that frame.
void ChangeDpi(HWND window, unsigned dpi, int client_width, int client_height) {
  RECT now;
  GetWindowRect(window, &now);
  const auto style = static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE));
  const auto ex_style = static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE));
  const FrameSize frame =
      FrameSizeForClient(client_width, client_height, style, ex_style, WindowDpi(window));
  RECT suggested = {now.left, now.top, now.left + frame.width, now.top + frame.height};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

TEST(Win32MainWindow, ItsSizesAndFontFollowTheScreensDpi) {
  MainWindow main_window([] {}, [] {});
  const auto window = static_cast<HWND>(main_window.Handle());
  ASSERT_EQ(WindowDpi(window), 96u) << "a test process without awareness sees 96 DPI";
  // The form at 96 DPI: 624 x 222, the button band 41 high, the button 75 x 25 at
  // 536, 9, Tahoma 11 pixels high.
  const Layout at96 = {624, 222, 624, 41, {536, 9, 536 + 75, 9 + 25}, -11};
  // At 144 DPI each length half as long again, rounded to the nearest pixel.
  const Layout at144 = {936, 333, 936, 62, {804, 14, 804 + 113, 14 + 38}, -17};
  // At 120 DPI (125 %), 192 DPI (200 %).
  const Layout at120 = {780, 278, 780, 51, {670, 11, 670 + 94, 11 + 31}, -14};
  const Layout at192 = {1248, 444, 1248, 82, {1072, 18, 1072 + 150, 18 + 50}, -22};
  ExpectLayout(window, at96);
  for (auto [dpi, layout] : {std::pair{144u, at144}, std::pair{120u, at120}, std::pair{192u, at192},
                             std::pair{96u, at96}}) {
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    ChangeDpi(window, dpi, layout.client_width, layout.client_height);
    // No window is wider than Windows lets it be (SM_CXMAXTRACK: the
    // screen's width and a frame): the test display's 1024 pixels hold the
    // client area of 192 DPI only in part, and the band spans what there is.
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int frame_width = (outer.right - outer.left) - client.right;
    layout.client_width =
        std::min(layout.client_width, GetSystemMetrics(SM_CXMAXTRACK) - frame_width);
    layout.panel_width = layout.client_width;
    ExpectLayout(window, layout);
  }
}

TEST(WindowDpi, LengthsScaleAndRoundAsWindowsDoes) {
  EXPECT_EQ(ScaledForDpi(11, 96), 11);
  EXPECT_EQ(ScaledForDpi(11, 144), 17);  // 16.5, half up
  EXPECT_EQ(ScaledForDpi(9, 144), 14);   // 13.5
  EXPECT_EQ(ScaledForDpi(41, 120), 51);  // 51.25
  EXPECT_EQ(ScaledForDpi(25, 120), 31);  // 31.25
  EXPECT_EQ(ScaledForDpi(75, 120), 94);  // 93.75
}

}  // namespace
