/*
 * Judges by the two settings alone, X's before Wayland's, without trying to open a display.
 */
#include "platform/settings.h"
#include "ui/display.h"

bool DisplayAvailable() { return ReadSetting("DISPLAY") || ReadSetting("WAYLAND_DISPLAY"); }

std::u16string NoDisplayMessage() {
  return u"ETYKIETY_UI=window, but no display is available (neither DISPLAY nor WAYLAND_DISPLAY is "
         u"set)";
}
