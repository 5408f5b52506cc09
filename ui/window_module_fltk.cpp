// The window module: the FLTK form and the toolkit with the X libraries it
// brings, in a shared object of its own that the program loads only when the
// window form is chosen. It links the program's text conversions and Failure
// itself; what only the program can give (its termination requests) comes
// through the entry point, as the table of WindowFormServices.
#include <memory>

#include "ui/window_backend_fltk.h"

extern "C" __attribute__((visibility("default"))) UserInterface*
etykiety_create_window_user_interface(UserInterface* console, const WindowFormServices* services) {
  static_assert(
      std::is_same_v<decltype(&etykiety_create_window_user_interface), WindowModuleEntry>);
  return CreateFltkUserInterface(std::unique_ptr<UserInterface>(console), *services).release();
}
