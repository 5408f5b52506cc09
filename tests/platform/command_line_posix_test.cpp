#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::u16string>;

TEST(ProcessCommandLineWords, SkipsEmptyArgumentsAndConvertsUtf8) {
  const char* argv[] = {"etykiety", "KOD", "", "SERVER", "\xc5\xbc\xc3\xb3\xc5\x82w"};
  const Words words = ProcessCommandLineWords(5, const_cast<char**>(argv));
  EXPECT_EQ(words, (Words{u"etykiety", u"KOD", u"SERVER", u"\u017c\u00f3\u0142w"}));
}

}  // namespace
