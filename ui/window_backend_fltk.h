#pragma once

#include <memory>

#include "ui/user_interface.h"
#include "ui/window_form_services.h"

/// The FLTK window form, with the console form whose texts stand in for its
/// boxes once the process is asked to end, and the program's services; throws
/// Failure when it cannot open the display. It lives in the window module
/// (window_module_fltk.cpp), which the program loads only for the window form.
std::unique_ptr<UserInterface> CreateFltkUserInterface(std::unique_ptr<UserInterface> console,
                                                       const WindowFormServices& services);

/// The name of the module's one entry point, a WindowModuleEntry.
inline constexpr char kWindowModuleEntry[] = "etykiety_create_window_user_interface";

/// Takes the console form and the program's services and returns the FLTK
/// form (CreateFltkUserInterface), each form owned by the one it is given to.
/// The table is copied; it need not outlive the call.
using WindowModuleEntry = UserInterface* (*)(UserInterface* console,
                                             const WindowFormServices* services);
