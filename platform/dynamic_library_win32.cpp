#include "platform/dynamic_library.h"

#include <windows.h>

#include "platform/system_error_text_win32.h"
#include "platform/wide_string_win32.h"
#include "text/failure.h"
#include "text/utf.h"

DynamicLibrary::DynamicLibrary(const std::string& name) : name_(name) {
  const std::u16string wide = FromUtf8(name);
  // A name alone goes through the system's search for DLLs; a library given by
  // its path finds the DLLs it needs in its own folder first, as an installed
  // client keeps them beside it.
  const bool has_folder = name.find_first_of("\\/:") != std::string::npos;
  HMODULE module = has_folder ? LoadLibraryExW(Wide(wide), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                              : LoadLibraryW(Wide(wide));
  if (module == nullptr) throw Failure(FromUtf8(name + ": ") + SystemErrorText(GetLastError()));
  // Pinned: a database client starts threads of its own; taking its code away
  // before the process ends would leave those pointing nowhere.
  HMODULE pinned = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                     reinterpret_cast<const wchar_t*>(module), &pinned);
  handle_ = module;
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::Symbol(const char* name) const {
  FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
  if (address == nullptr) {
    throw Failure(FromUtf8(name_ + ": " + name + ": ") + SystemErrorText(GetLastError()));
  }
  return reinterpret_cast<void*>(address);
}
