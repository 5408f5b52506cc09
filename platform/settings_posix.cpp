#include "platform/settings.h"

#include <cstdlib>

std::optional<std::string> ReadSetting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}
