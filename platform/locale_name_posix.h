#pragma once

#include <string>

/// The locale that governs a category (its variable, such as "LC_CTYPE"), as
/// POSIX resolves it: LC_ALL, else the category's variable, else LANG, else "C".
std::string LocaleNameFor(const char* category_variable);
