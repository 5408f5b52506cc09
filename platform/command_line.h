#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Splits a whole command line (as Windows hands it over) into words: characters
/// 1..32 separate words outside double quotes, quotes open and close stretches and
/// are dropped, there is no escape character, and empty words are skipped.
/// Word 0 is the program's name as written.
std::vector<std::u16string> SplitCommandLine(std::u16string_view command_line);

/// Overwrites every character of word `index` (as SplitCommandLine counts
/// words) with `mask`, in place: the quotes and separators around and inside
/// it stay, so the line keeps its length and its other words. Does nothing
/// when the line has no such word. One form for each of the Windows command
/// line's two buffers, the UTF-16 one and the 8-bit one.
void MaskCommandLineWord(std::span<char16_t> command_line, size_t index, char16_t mask);
void MaskCommandLineWord(std::span<char> command_line, size_t index, char mask);

/// The process's words, word 0 first, by the same rules. On POSIX the arguments
/// come split already: each is converted to UTF-16, keeping bytes outside
/// UTF-8 (FromUtf8KeepingBytes) so that a file name arrives whole, and empty
/// ones are skipped.
std::vector<std::u16string> ProcessCommandLineWords(int argc, char** argv);

/// Masks word `index` of ProcessCommandLineWords with '*' where the operating
/// system shows the process's command line to other processes: on POSIX the
/// argument's bytes in the argument memory that /proc/PID/cmdline and ps read.
void MaskProcessCommandLineWord(int argc, char** argv, size_t index);
