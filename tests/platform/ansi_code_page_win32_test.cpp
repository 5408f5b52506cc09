#include <gtest/gtest.h>

#include "platform/ansi_code_page.h"
#include "tests/test_support.h"
#include "text/failure.h"

namespace {

TEST(AnsiCodePage, SettingWinsOverTheSystemsPage) {
  ScopedEnv env;
  env.Set("ETYKIETY_ANSI_CODEPAGE", nullptr);
  // The tests run under LANG=pl_PL.UTF-8, whose system page is 1250.
  EXPECT_EQ(AnsiCodePageNumber(), 1250);
  env.Set("ETYKIETY_ANSI_CODEPAGE", "");  // an empty setting does not count
  EXPECT_EQ(AnsiCodePageNumber(), 1250);
  env.Set("ETYKIETY_ANSI_CODEPAGE", "1257");
  EXPECT_EQ(AnsiCodePageNumber(), 1257);
  env.Set("ETYKIETY_ANSI_CODEPAGE", "65001");
  EXPECT_THROW(AnsiCodePageNumber(), Failure);
}

}  // namespace
