// The Windows half of the tests' helpers: folders and the environment. The
// program reads its settings with GetEnvironmentVariableW, so ScopedEnv sets
// them with SetEnvironmentVariableW.
#include <windows.h>

#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/system_error_text_win32.h"
#include "platform/wide_string_win32.h"
#include "tests/test_support.h"
#include "text/utf.h"

// Makes a scratch folder that lives as long as its object, changes environment variables for a
// scope, and gives the system's own texts for three file errors. A variable's former value is read
// before the new one is set and is kept in a list, from which the destructor restores it.
TempDir::TempDir() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        base / ("etykiety-test." + std::to_string(random() % 1000000000u));
    // Creating the folder is itself the check that the name is free: a taken name leads to another
    // try, any other error ends the loop.
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate.string();
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("CreateDirectoryW failed");
}

TempDir::~TempDir() {
  // With an error code passed in, a failed removal doesn't throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

std::optional<std::string> Variable(const std::u16string& name) {
  wchar_t buffer[32768];
  // An empty variable also gives length 0, so an older ERROR_ENVVAR_NOT_FOUND must not linger and
  // make it look absent.
  SetLastError(0);
  const DWORD length = GetEnvironmentVariableW(Wide(name), buffer, 32768);
  if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  return ToUtf8(FromWide(buffer, length));
}

}  // namespace

ScopedEnv::~ScopedEnv() {
  // Newest first: a variable changed from A to B to C has A and B saved, and must end at A.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    const std::u16string name = FromUtf8(it->first);
    if (it->second) {
      SetEnvironmentVariableW(Wide(name), Wide(FromUtf8(*it->second)));
    } else {
      // A null value deletes the variable, which did not exist before Set.
      SetEnvironmentVariableW(Wide(name), nullptr);
    }
  }
}

void ScopedEnv::Set(const char* name, const char* value) {
  const std::u16string wide_name = FromUtf8(name);
  saved_.push_back({name, Variable(wide_name)});
  SetEnvironmentVariableW(Wide(wide_name), value ? Wide(FromUtf8(value)) : nullptr);
}

bool UnderI386Emulation() {
  wchar_t value[32];
  return sizeof(void*) == 4 && GetEnvironmentVariableW(L"ETYKIETY_WINE32_EMULATION", value, 32) > 0;
}

std::u16string MissingFolderText() { return SystemErrorText(ERROR_PATH_NOT_FOUND); }
std::u16string FolderAsFileText() { return SystemErrorText(ERROR_ACCESS_DENIED); }
std::u16string FileInUseText() { return SystemErrorText(ERROR_SHARING_VIOLATION); }
