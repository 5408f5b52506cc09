#pragma once

#include <memory>

#include "ui/user_interface.h"

/// True when this build has a window backend.
bool WindowBackendBuilt();

/// The window backend; throws Failure when it cannot open the display.
std::unique_ptr<UserInterface> CreateWindowUserInterface();
