/*
 * Fills the window backend's place in builds without one; creating it throws.
 */
#include "text/failure.h"
#include "ui/window_backend.h"

bool WindowBackendBuilt() { return false; }

std::unique_ptr<UserInterface> CreateWindowUserInterface() {
  throw Failure(u"This build of etykiety has no window backend (ETYKIETY_UI=window)");
}
