#pragma once

#include <string_view>

/// The ANSI code page number: the setting ETYKIETY_ANSI_CODEPAGE, else the
/// system's ANSI code page (GetACP) on Windows, else on POSIX the page Windows
/// gives a system of the locale's language (LC_ALL, else LC_CTYPE, else LANG).
/// Throws Failure for a setting, or a Windows page, that is no supported code
/// page.
int AnsiCodePageNumber();

/// The system's own ANSI code page, each system's (with its settings,
/// settings_posix.cpp and settings_win32.cpp): GetACP on Windows, which may be
/// a multi-byte page; on POSIX the page Windows gives a system of the locale's
/// language (AnsiCodePageForLocale of LC_ALL, else LC_CTYPE, else LANG).
int SystemAnsiCodePage();

/// The code page named by the ETYKIETY_ANSI_CODEPAGE setting; throws Failure
/// unless it is a supported single-byte page (874, 1250 to 1258).
int ParseAnsiCodePageSetting(std::string_view value);

/// The ANSI code page Windows gives a system of the locale's language, for a
/// POSIX locale name such as "pl_PL.UTF-8" or "sr_RS@latin"; 1252 for C, POSIX
/// and every language without a page of its own.
int AnsiCodePageForLocale(std::string_view locale_name);
