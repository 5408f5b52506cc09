/*
 * Checks ApplicationTitle against a table of program paths: all up to the last slash or backslash
 * goes, the rest ends at its first period, and letters after the first are lowered, so "eTYKIETY"
 * gives "etykiety" and ".hidden" an empty title.
 */
#include "app/application_title.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTitle, NameWithoutFolderCutAtFirstPeriodLowerCasedAfterFirst) {
  const struct {
    std::u16string file;
    std::u16string title;
  } cases[] = {
      {u"/usr/local/bin/etykiety", u"etykiety"},
      {u"C:\\Programy\\ETYKIETY.EXE", u"Etykiety"},
      {u"etykiety.v2.exe", u"etykiety"},
      {u"eTYKIETY", u"etykiety"},
      {u"Etykiety", u"Etykiety"},
      {u"\u017bETON.exe", u"\u017beton"},
      {u"\u042d\u0422\u0418\u041a\u0415\u0422\u041a\u0418.exe",
       u"\u042d\u0442\u0438\u043a\u0435\u0442\u043a\u0438"},
      {u"\u0394\u0395\u039b\u03a4\u0391.exe", u"\u0394\u03b5\u03bb\u03c4\u03b1"},
      {u".hidden", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.file), c.title);
}

}  // namespace
