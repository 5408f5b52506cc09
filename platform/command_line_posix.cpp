#include "platform/command_line.h"
#include "platform/utf.h"

std::vector<std::u16string> ProcessCommandLineWords(int argc, char** argv) {
  std::vector<std::u16string> words;
  for (int i = 0; i < argc; ++i) {
    std::u16string word = FromUtf8KeepingBytes(argv[i]);
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}
