#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include "text/failure.h"
#include "text/utf.h"

namespace {

// dlerror() is the only source of the reason; it is empty when the system
// recorded none.
std::u16string LastLoaderError(const std::string& fallback) {
  const char* text = dlerror();
  return FromUtf8(text != nullptr ? text : fallback);
}

}  // namespace

DynamicLibrary::DynamicLibrary(const std::string& name) : name_(name) {
  dlerror();
  // RTLD_NODELETE: a database client registers exit-time handlers and starts
  // threads of its own; taking its code away before the process ends would
  // leave those pointing nowhere.
  handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle_ == nullptr) throw Failure(LastLoaderError(name + ": cannot be loaded"));
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* DynamicLibrary::Symbol(const char* name) const {
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr) {
    throw Failure(LastLoaderError(name_ + ": undefined symbol: " + name));
  }
  return address;
}
