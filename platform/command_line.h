#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Splits a whole command line (as Windows hands it over) into words: characters
/// 1..32 separate words outside double quotes, quotes open and close stretches and
/// are dropped, there is no escape character, and empty words are skipped.
/// Word 0 is the program's name as written.
std::vector<std::u16string> SplitCommandLine(std::u16string_view command_line);

/// The process's words, word 0 first, by the same rules. On POSIX the arguments
/// come split already: each is converted to UTF-16, keeping bytes outside
/// UTF-8 (FromUtf8KeepingBytes) so that a file name arrives whole, and empty
/// ones are skipped.
std::vector<std::u16string> ProcessCommandLineWords(int argc, char** argv);
