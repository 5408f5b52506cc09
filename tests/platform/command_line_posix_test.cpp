#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::u16string>;

TEST(MaskProcessCommandLineWord, OverwritesTheArgumentThatBecameTheWord) {
  // Argument memory as the process gets it: the strings one after another.
  char memory[] = "etykiety\0KOD\0\0BAZA\0HOST\0USER\0tajne haslo\0SCR";
  std::vector<char*> argv;
  for (size_t at = 0; at < sizeof memory - 1; at += std::strlen(memory + at) + 1) {
    argv.push_back(memory + at);
  }
  ASSERT_EQ(argv.size(), 8u);
  const auto argc = static_cast<int>(argv.size());
  MaskProcessCommandLineWord(argc, argv.data(), 5);
  EXPECT_EQ(std::string(memory, sizeof memory - 1),
            std::string("etykiety\0KOD\0\0BAZA\0HOST\0USER\0***********\0SCR", sizeof memory - 1));
  // A word the command line does not reach changes nothing.
  MaskProcessCommandLineWord(argc, argv.data(), 8);
  EXPECT_EQ(std::string(argv[7]), "SCR");
}

TEST(ProcessCommandLineWords, SkipsEmptyArgumentsAndConvertsUtf8) {
  const char* argv[] = {"etykiety",   "KOD", "", "SERVER", "\xc5\xbc\xc3\xb3\xc5\x82w",
                        "out\xb3.csv"};
  const Words words = ProcessCommandLineWords(6, const_cast<char**>(argv));
  // A byte outside UTF-8 (here Windows-1250's "ł") is kept for the file name.
  EXPECT_EQ(words,
            (Words{u"etykiety", u"KOD", u"SERVER", u"\u017c\u00f3\u0142w", u"out\xdcb3.csv"}));
}

}  // namespace
