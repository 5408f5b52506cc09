#include <bit>
#include <string>
#include <vector>

#include "platform/dynamic_library.h"
#include "platform/process.h"
#include "text/failure.h"
#include "text/utf.h"
#include "ui/window_backend.h"
#include "ui/window_backend_fltk.h"
#include "ui/window_form_services.h"

// The FLTK form is a module of its own: a console run, the order system's
// usual one, then never loads FLTK and the X libraries, which take some
// milliseconds to load.

namespace {

constexpr char kModuleFile[] = "etykiety-window-fltk.so";

// Beside the program (a build tree), then where the package installs it.
std::vector<std::string> ModuleCandidates() {
  std::string program = ToUtf8KeepingBytes(ProgramFilePath(nullptr));
  const size_t slash = program.rfind('/');
  std::vector<std::string> candidates;
  if (slash != std::string::npos) candidates.push_back(program.substr(0, slash + 1) + kModuleFile);
  candidates.push_back(std::string(ETYKIETY_MODULE_DIR "/") + kModuleFile);
  return candidates;
}

// Loaded once and kept for the rest of the process: the toolkit leaves
// exit-time handlers behind.
const DynamicLibrary& WindowModule() {
  static const DynamicLibrary* module = [] {
    std::u16string reasons;
    for (const std::string& candidate : ModuleCandidates()) {
      try {
        return new DynamicLibrary(candidate);
      } catch (const Failure& failure) {
        if (!reasons.empty()) reasons += u"; ";
        reasons += failure.Message();
      }
    }
    throw Failure(u"Cannot load the window form: " + reasons);
  }();
  return *module;
}

}  // namespace

bool WindowBackendBuilt() { return true; }

std::unique_ptr<UserInterface> CreateWindowUserInterface() {
  const auto create = std::bit_cast<WindowModuleEntry>(WindowModule().Symbol(kWindowModuleEntry));
  const WindowFormServices services = ProgramWindowFormServices();
  return std::unique_ptr<UserInterface>(create(CreateConsoleUserInterface().release(), &services));
}
