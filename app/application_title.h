#pragma once

#include <string>
#include <string_view>

/// The application title: the program file's name without its directory, cut
/// before its first period, every character after the first lower-cased.
std::u16string ApplicationTitle(std::u16string_view program_file);
