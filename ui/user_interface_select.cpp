#include "platform/settings.h"
#include "text/failure.h"
#include "text/utf.h"
#include "ui/display.h"
#include "ui/user_interface.h"
#include "ui/window_backend.h"

std::unique_ptr<UserInterface> CreateUserInterface() {
  if (const auto choice = ReadSetting("ETYKIETY_UI")) {
    if (*choice == "console") return CreateConsoleUserInterface();
    if (*choice == "window") {
      if (!DisplayAvailable()) throw Failure(NoDisplayMessage());
      return CreateWindowUserInterface();
    }
    throw Failure(u"ETYKIETY_UI must be \"window\" or \"console\", not \"" + FromUtf8(*choice) +
                  u"\"");
  }
  if (WindowBackendBuilt() && DisplayAvailable()) {
    // A display that is named but cannot be opened (a stale session, Wayland
    // without X) leaves the batch form: the calling program still gets its file.
    try {
      return CreateWindowUserInterface();
    } catch (const Failure&) {
    }
  }
  return CreateConsoleUserInterface();
}
