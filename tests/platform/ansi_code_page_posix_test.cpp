/*
 * Checks where AnsiCodePageNumber gets its page on POSIX: the program's own setting first, then
 * LC_ALL, LC_CTYPE and LANG, and 1252 when none is set.
 */
#include "platform/ansi_code_page.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"
#include "text/failure.h"

namespace {

TEST(AnsiCodePage, SettingWinsOverLocaleVariablesInPosixOrder) {
  ScopedEnv env;
  env.Set("ETYKIETY_ANSI_CODEPAGE", nullptr);
  env.Set("LC_ALL", nullptr);
  env.Set("LC_CTYPE", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(AnsiCodePageNumber(), 1252);
  // From here each variable set outranks those already there, which stay set: LC_CTYPE's 1253 wins
  // although LANG still asks for 1251.
  env.Set("LANG", "ru_RU.UTF-8");
  EXPECT_EQ(AnsiCodePageNumber(), 1251);
  env.Set("LC_CTYPE", "el_GR.UTF-8");
  EXPECT_EQ(AnsiCodePageNumber(), 1253);
  env.Set("LC_ALL", "pl_PL.UTF-8");
  EXPECT_EQ(AnsiCodePageNumber(), 1250);
  env.Set("LC_ALL", "");  // an empty variable does not count
  EXPECT_EQ(AnsiCodePageNumber(), 1253);
  env.Set("ETYKIETY_ANSI_CODEPAGE", "1257");
  EXPECT_EQ(AnsiCodePageNumber(), 1257);
  env.Set("ETYKIETY_ANSI_CODEPAGE", "65001");
  EXPECT_THROW(AnsiCodePageNumber(), Failure);
}

}  // namespace
