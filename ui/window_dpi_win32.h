#pragma once

/// The DPI at which Windows draws a window: its screen's under per-monitor
/// awareness (Windows 10 1607 and later), else the system's. 96 is 100 %.
unsigned WindowDpi(void* window);

/// A length given at 96 DPI, at `dpi` (rounded to the nearest pixel).
int ScaledForDpi(int length, unsigned dpi);

/// The outer size of a window whose client area is width x height, with the
/// frame that its styles give at `dpi`.
struct FrameSize {
  int width = 0;
  int height = 0;
};
FrameSize FrameSizeForClient(int width, int height, unsigned long style, unsigned long ex_style,
                             unsigned dpi);
