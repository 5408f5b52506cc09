#pragma once

// The main window's design, in pixels at 96 dpi, which both window forms
// build. The Win32 form scales each position and size, and the font, to the
// DPI of the window's screen, as a form scales its controls.
namespace main_window_layout {

/// A control's place in its parent's client area.
struct Bounds {
  int left;
  int top;
  int width;
  int height;
};

/// The client area of "Etykiety".
inline constexpr int kClientWidth = 624;
inline constexpr int kClientHeight = 222;

/// The button band along the top edge, full width; it keeps its height when
/// the window is resized.
inline constexpr int kButtonBandHeight = 41;

/// The button "Wyjscie", in the band; it keeps its place when the window is resized.
inline constexpr Bounds kExitButton{536, 9, 75, 25};

/// The form's font, Tahoma, by the height of its characters (not of their cells).
inline constexpr int kFontHeight = 11;

}  // namespace main_window_layout
