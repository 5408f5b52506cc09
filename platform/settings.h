#pragma once

#include <optional>
#include <string>

// What the system holds of the installation's and the user's settings. Each
// system's form (settings_posix.cpp, settings_win32.cpp) also gives the
// system's ANSI code page (SystemAnsiCodePage, ansi_code_page.h).

/// The value of an installation setting (an environment variable), as UTF-8,
/// or nothing when it is not set or set empty. Settings are names such as
/// ETYKIETY_ANSI_CODEPAGE.
std::optional<std::string> ReadSetting(const char* name);

/// POSIX only: the locale that governs a category (its variable, such as
/// "LC_CTYPE"), as POSIX resolves it: LC_ALL, else the category's variable,
/// else LANG, else "C".
std::string LocaleNameFor(const char* category_variable);
