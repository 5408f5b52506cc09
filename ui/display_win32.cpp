#include <windows.h>

#include "ui/display.h"

// A service or a scheduled task without a logged-on user runs on a window
// station no one sees: a window there would wait for a click that never comes.
bool DisplayAvailable() {
  HWINSTA station = GetProcessWindowStation();
  USEROBJECTFLAGS flags{};
  if (station == nullptr ||
      !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) {
    return true;
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

std::u16string NoDisplayMessage() {
  return u"ETYKIETY_UI=window, but the process runs on a window station that no user sees";
}
