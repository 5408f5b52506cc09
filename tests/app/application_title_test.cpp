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
      {u".hidden", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.file), c.title);
}

}  // namespace
