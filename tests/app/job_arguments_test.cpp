/*
 * Checks the two steps from command line to job: words are mapped to fields by position, then an
 * empty host swaps in the fallback profile, whose host and password come from environment
 * settings.
 */
#include "app/job_arguments.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(ParseJobArguments, MapsWordsOneToEight) {
  EXPECT_EQ(ParseJobArguments({u"prog"}), JobArguments{});
  JobArguments two;
  two.operation = u"KOD";
  two.database = u"db.fdb";
  EXPECT_EQ(ParseJobArguments({u"prog", u"KOD", u"db.fdb"}), two);
  // A ninth word is neither read nor kept.
  EXPECT_EQ(ParseJobArguments({u"prog", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}),
            (JobArguments{u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}));
  // The index counts the program name as word 0, so the password is u"5" above, the fifth field.
  EXPECT_EQ(kPasswordWord, 5u);
}

// The host alone decides, and nothing is merged: `given` fills the seven other fields, yet none
// survives, and even package u"7" becomes empty.
TEST(ResolveFallbackProfile, AnEmptyHostReplacesEveryFieldAGivenOneNone) {
  ScopedEnv env;
  env.Set("ETYKIETY_FALLBACK_HOST", "test-server/3051");
  env.Set("ETYKIETY_FALLBACK_PASSWORD", "fallback-pw");
  const JobArguments given{u"KOD", u"db.fdb", u"", u"ANNA", u"pw", u"s.csv", u"o.csv", u"7"};
  EXPECT_EQ(
      ResolveFallbackProfile(given),
      (JobArguments{u"TEMP_DOETZL", u"d:\\siec\\bazy\\a\\pondo\\test.gdb", u"test-server/3051",
                    u"SYSDBA", u"fallback-pw", u"d:\\ETYKIETY.CSV", u"d:\\ETYKIETAx.CSV", u""}));

  JobArguments with_host = given;
  with_host.host = u"server";
  EXPECT_EQ(ResolveFallbackProfile(with_host), with_host);

  // Without the password setting the fallback password is empty.
  env.Set("ETYKIETY_FALLBACK_PASSWORD", nullptr);
  EXPECT_EQ(ResolveFallbackProfile(given).password, u"");
}

}  // namespace
