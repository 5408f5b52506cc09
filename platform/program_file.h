#pragma once

#include <string>

/// The full path of the running program's file; argv0 serves where the system
/// cannot tell.
std::u16string ProgramFilePath(const char* argv0);
