/*
 * Picks the first of three variables that is set, else "C".
 */
#include "platform/locale_name_posix.h"

#include "platform/settings.h"

std::string LocaleNameFor(const char* category_variable) {
  for (const char* name : {"LC_ALL", category_variable, "LANG"}) {
    if (auto value = ReadSetting(name)) return *value;
  }
  return "C";
}
