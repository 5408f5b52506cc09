#pragma once

#include <optional>
#include <string>

/// The value of an installation setting (an environment variable), as UTF-8,
/// or nothing when it is not set or set empty. Settings are names such as
/// ETYKIETY_ANSI_CODEPAGE.
std::optional<std::string> ReadSetting(const char* name);
