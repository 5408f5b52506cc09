#pragma once

#include <string>
#include <string_view>

// A path as the failures name it: the file's whole path.

/// The absolute form of a path: a relative path is taken against the current
/// directory, and "." and ".." parts are resolved (on Windows by
/// GetFullPathNameW, which also turns "/" into "\"; on POSIX by ResolveDots).
/// An empty path stays empty. Each system's form is in file_posix.cpp and
/// file_win32.cpp.
std::u16string FullPath(const std::u16string& path);

/// The "." and ".." rule of FullPath on POSIX, by the text alone as Windows
/// has it: in an absolute path, "." parts and repeated "/" go, and each ".."
/// takes the part before it away (none above the root); a final "/" stays.
std::u16string ResolveDots(std::u16string_view absolute_path);
