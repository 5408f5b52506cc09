// The window module: the FLTK form and the toolkit with the X libraries it
// brings, in a shared object of its own that the program loads only when the
// window form is chosen. What the form takes from the rest of the program
// (termination requests, text conversions, Failure) it finds in the program,
// which exports its symbols (window_backend_module_posix.cpp).
#include <memory>

#include "ui/window_backend_fltk.h"

extern "C" __attribute__((visibility("default"))) UserInterface*
etykiety_create_window_user_interface(UserInterface* console) {
  static_assert(std::is_same_v<decltype(&etykiety_create_window_user_interface), WindowModuleEntry>);
  return CreateFltkUserInterface(std::unique_ptr<UserInterface>(console)).release();
}
