/*
 * Works on arguments the system has already split, passing over empty ones so that both functions
 * count words alike.
 */
#include <cstring>

#include "platform/command_line.h"
#include "text/utf.h"

std::vector<std::u16string> ProcessCommandLineWords(int argc, char** argv) {
  std::vector<std::u16string> words;
  for (int i = 0; i < argc; ++i) {
    std::u16string word = FromUtf8KeepingBytes(argv[i]);
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

void MaskProcessCommandLineWord(int argc, char** argv, size_t index) {
  // The words are the non-empty arguments, as ProcessCommandLineWords counts them.
  size_t word = 0;
  for (int i = 0; i < argc; ++i) {
    const size_t length = std::strlen(argv[i]);
    if (length == 0) continue;
    if (word++ == index) {
      // The terminating zero is not overwritten, so the argument keeps its length and the next one
      // its place.
      std::memset(argv[i], '*', length);
      return;
    }
  }
}
