/*
 * Reads settings from the environment and derives the ANSI code page from the LC_CTYPE locale.
 */
#include "platform/settings.h"

#include <cstdlib>

#include "platform/ansi_code_page.h"

std::optional<std::string> ReadSetting(const char* name) {
  const char* value = std::getenv(name);
  // Empty counts as unset, so an empty LC_ALL lets LocaleNameFor try the next variable.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::string LocaleNameFor(const char* category_variable) {
  for (const char* name : {"LC_ALL", category_variable, "LANG"}) {
    if (auto value = ReadSetting(name)) return *value;
  }
  return "C";
}

int SystemAnsiCodePage() { return AnsiCodePageForLocale(LocaleNameFor("LC_CTYPE")); }
