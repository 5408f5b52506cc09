/*
 * Checks the two rules that turn text into a page, without touching the environment: a locale name
 * falls back to 1252, while a setting is either accepted or refused with a Failure.
 */
#include "platform/ansi_code_page.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_support.h"
#include "text/code_page.h"
#include "text/failure.h"

namespace {

TEST(AnsiCodePage, PageOfTheLocaleLanguage) {
  // The language decides, in either letter case and with or without a territory. The modifier
  // counts for Serbian: sr_RS@latin gives 1250, sr_RS.UTF-8 gives 1251. An empty name, C and ja_JP
  // give 1252.
  const struct {
    const char* locale;
    int page;
  } cases[] = {
      {"pl_PL.UTF-8", 1250},
      {"cs_CZ", 1250},
      {"hr_HR.utf8", 1250},
      {"hu_HU", 1250},
      {"ro_RO", 1250},
      {"sk_SK", 1250},
      {"sl_SI", 1250},
      {"sq_AL", 1250},
      {"bs_BA", 1250},
      {"sr_RS@latin", 1250},
      {"sr_RS.UTF-8", 1251},
      {"sr_RS@cyrillic", 1251},
      {"ru_RU.UTF-8", 1251},
      {"uk_UA", 1251},
      {"be_BY", 1251},
      {"bg_BG", 1251},
      {"mk_MK", 1251},
      {"el_GR", 1253},
      {"tr_TR", 1254},
      {"az_AZ", 1254},
      {"he_IL", 1255},
      {"ar_EG", 1256},
      {"fa_IR", 1256},
      {"ur_PK", 1256},
      {"et_EE", 1257},
      {"lv_LV", 1257},
      {"lt_LT", 1257},
      {"vi_VN", 1258},
      {"th_TH.UTF-8", 874},
      {"de_DE.UTF-8", 1252},
      {"en_US.UTF-8", 1252},
      {"C", 1252},
      {"POSIX", 1252},
      {"C.UTF-8", 1252},
      {"PL_pl", 1250},
      {"pl", 1250},
      {"", 1252},
      {"ja_JP.UTF-8", 1252},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiCodePageForLocale(c.locale), c.page) << c.locale;
  }
}

TEST(AnsiCodePage, SettingMustNameASingleBytePage) {
  EXPECT_EQ(ParseAnsiCodePageSetting("1250"), 1250);
  EXPECT_EQ(ParseAnsiCodePageSetting("874"), 874);
  EXPECT_EQ(ParseAnsiCodePageSetting("1258"), 1258);
  // Multi-byte pages, the numbers just outside 1250 to 1258, extra characters, an empty text and a
  // number too large for an int are all refused.
  for (const char* bad :
       {"65001", "932", "1249", "1259", "cp1250", "1250 ", "-1250", "", "99999999999999999999"}) {
    try {
      ParseAnsiCodePageSetting(bad);
      // Reached only if nothing was thrown, so an accepted bad value fails the test.
      ADD_FAILURE() << bad;
    } catch (const Failure& failure) {
      // Widening char by char is enough here, as every bad text is ASCII.
      const std::string_view text(bad);
      EXPECT_EQ(failure.Message(), u"ETYKIETY_ANSI_CODEPAGE=\"" +
                                       std::u16string(text.begin(), text.end()) +
                                       u"\" is not a supported ANSI code page; use a "
                                       u"single-byte Windows code page: 874 or 1250 to 1258");
    }
  }
}

}  // namespace
