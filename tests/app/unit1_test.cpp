/*
 * Checks how the program's argument list is spread over the fields of one TParamWejProg, which is
 * filled again and again so that leftovers of an earlier call would show.
 */
#include "app/unit1.h"

#include <gtest/gtest.h>

namespace {

TEST(FillProgramParameters, MapsArgumentsOneToEight) {
  TParamWejProg params;
  // A field whose argument is absent must be emptied, not left as it was: "stale" has to be gone
  // after the call.
  params.Host = u"stale";
  FillProgramParameters(params, {u"prog", u"KOD"});
  EXPECT_EQ(params.KodOperacji, u"KOD");
  EXPECT_EQ(params.Host, u"");
  EXPECT_EQ(params.cNumerPaczki, u"");

  FillProgramParameters(params, {u"prog", u"KOD", u"db.fdb"});
  EXPECT_EQ(params.NazwaBazy, u"db.fdb");
  EXPECT_EQ(params.Host, u"");

  // Nine arguments after the program name, one more than there are fields: "9" must not displace
  // "8" in the last one.
  const std::vector<std::u16string> nine = {u"prog", u"1", u"2", u"3", u"4", u"5",
                                            u"6",    u"7", u"8", u"9"};
  FillProgramParameters(params, nine);
  EXPECT_EQ(params.KodOperacji, u"1");
  EXPECT_EQ(params.NazwaBazy, u"2");
  EXPECT_EQ(params.Host, u"3");
  EXPECT_EQ(params.Login, u"4");
  EXPECT_EQ(params.haslo, u"5");
  EXPECT_EQ(params.PlikCsvSrc, u"6");
  EXPECT_EQ(params.plikCsvDest, u"7");
  EXPECT_EQ(params.cNumerPaczki, u"8");

  FillProgramParameters(params, {u"prog"});
  EXPECT_EQ(params.KodOperacji, u"");
  EXPECT_EQ(params.cNumerPaczki, u"");
}

}  // namespace
