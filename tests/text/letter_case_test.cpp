/*
 * Checks the upper and lower case of single UTF-16 units, comparison without regard to case, and
 * the forms that touch ASCII letters only. Two helpers map a string unit by unit, so whole
 * alphabets can be held against each other. The expected pairs are written out as literals and
 * don't come from the system's locale.
 */
#include "text/letter_case.h"

#include <gtest/gtest.h>

namespace {

// Each unit is replaced in place, so the result is as long as the input and no letter can grow
// into two.
std::u16string Upper(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = ToUpperCase(c);
  return out;
}

std::u16string Lower(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = ToLowerCase(c);
  return out;
}

// The alphabets a column or a file name is written in, each as capitals and
// small letters in the same order.
TEST(LetterCase, BothDirectionsOverTheAlphabetsOfNames) {
  // Letters pair by position, so both strings of a row need the same length and order. Partners
  // may lie far apart: U+0178 goes with U+00FF.
  const struct {
    const char* alphabet;
    std::u16string upper;
    std::u16string lower;
  } cases[] = {
      {"ASCII", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"abcdefghijklmnopqrstuvwxyz"},
      {"Polish", u"\u0104\u0106\u0118\u0141\u0143\u00d3\u015a\u0179\u017b",
       u"\u0105\u0107\u0119\u0142\u0144\u00f3\u015b\u017a\u017c"},
      {"Czech, Slovak, Hungarian",
       u"\u010c\u010e\u011a\u0147\u0158\u0160\u0164\u016e\u017d\u00dd\u0150\u0170\u0139\u013d",
       u"\u010d\u010f\u011b\u0148\u0159\u0161\u0165\u016f\u017e\u00fd\u0151\u0171\u013a\u013e"},
      {"German, French, Nordic",
       u"\u00c4\u00d6\u00dc\u00c9\u00c8\u00c7\u00c5\u00c6\u00d8\u0152\u0178",
       u"\u00e4\u00f6\u00fc\u00e9\u00e8\u00e7\u00e5\u00e6\u00f8\u0153\u00ff"},
      {"Russian",
       u"\u0410\u0411\u0412\u0413\u0414\u0415\u0401\u0416\u0417\u0418\u0419\u041a\u041b\u041c"
       u"\u041d\u041e\u041f\u0420\u0421\u0422\u0423\u0424\u0425\u0426\u0427\u0428\u0429\u042a"
       u"\u042b\u042c\u042d\u042e\u042f",
       u"\u0430\u0431\u0432\u0433\u0434\u0435\u0451\u0436\u0437\u0438\u0439\u043a\u043b\u043c"
       u"\u043d\u043e\u043f\u0440\u0441\u0442\u0443\u0444\u0445\u0446\u0447\u0448\u0449\u044a"
       u"\u044b\u044c\u044d\u044e\u044f"},
      {"Ukrainian, Belarusian, Serbian",
       u"\u0404\u0406\u0407\u040e\u0402\u0408\u0409\u040a\u040b\u040f",
       u"\u0454\u0456\u0457\u045e\u0452\u0458\u0459\u045a\u045b\u045f"},
      {"Greek", u"\u0391\u0392\u0393\u0394\u03a0\u03a1\u03a3\u03a4\u03a9",
       u"\u03b1\u03b2\u03b3\u03b4\u03c0\u03c1\u03c3\u03c4\u03c9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alphabet);
    EXPECT_EQ(Lower(c.upper), c.lower);
    EXPECT_EQ(Upper(c.lower), c.upper);
    // Text already in the wanted case must stay. A mapping that added 20 hex to every letter would
    // pass the checks above for ASCII, yet turn "a" (61) into 81 here.
    EXPECT_EQ(Lower(c.lower), c.lower);
    EXPECT_EQ(Upper(c.upper), c.upper);
    EXPECT_TRUE(EqualIgnoringCase(c.lower, c.upper));
  }
}

TEST(LetterCase, WhatHasNoPartnerStays) {
  // Digits and signs; the multiplication and division signs between the
  // Latin-1 letters; sharp s, kra and long s; the Turkish I's, which pair
  // with ASCII letters; final sigma; a letter outside the table (Ukrainian ghe
  // with upturn).
  const std::u16string alone =
      u"0_$@`[{\u00d7\u00f7\u00df\u0138\u017f\u0130\u0131\u03c2\u0490\u0491";
  // The signs @ and [ lie just outside A to Z, and ` and { just outside a to z, so a range one
  // unit too wide would show.
  EXPECT_EQ(Upper(alone), alone);
  EXPECT_EQ(Lower(alone), alone);
  // D7 and F7, like 40 and 60 below, differ by 20 hex just as many letter pairs do; a comparison
  // that merely ignored that bit would call them equal.
  EXPECT_FALSE(EqualIgnoringCase(u"\u00f7", u"\u00d7"));
  EXPECT_FALSE(EqualIgnoringCase(u"@", u"`"));
  EXPECT_FALSE(EqualIgnoringCase(u"\u0131", u"\u0130"));
}

TEST(LetterCase, EqualIgnoringCaseComparesEveryUnit) {
  EXPECT_TRUE(EqualIgnoringCase(u"ile_etyk", u"ILE_ETYK"));
  EXPECT_TRUE(EqualIgnoringCase(u"Sklad_1r", u"SKLAD_1R"));
  EXPECT_TRUE(EqualIgnoringCase(u"", u""));
  // One text is the beginning of the other, so the length has to count too.
  EXPECT_FALSE(EqualIgnoringCase(u"ILE_ETYK", u"ILE_ETY"));
  EXPECT_FALSE(EqualIgnoringCase(u"A_1", u"A_2"));
}

TEST(LetterCase, AsciiFormsChangeOnlyAToZ) {
  // The three letters beyond ASCII have capitals in the full table but must stay as they are here,
  // and so must the brace, which follows z.
  EXPECT_EQ(UpperCaseAscii(u"ilosc_\u0105\u0451\u03b1z{"), u"ILOSC_\u0105\u0451\u03b1Z{");
  // This form takes bytes: C4 84 is one UTF-8 letter, and both its bytes pass through unchanged.
  EXPECT_EQ(LowerCaseAscii("PL_pl.UTF-8@Latin\xc4\x84"), "pl_pl.utf-8@latin\xc4\x84");
  EXPECT_TRUE(IsAsciiLetter(u'a'));
  EXPECT_TRUE(IsAsciiLetter(u'Z'));
  EXPECT_FALSE(IsAsciiLetter(u'_'));
  EXPECT_FALSE(IsAsciiLetter(u'\u0105'));
  EXPECT_FALSE(IsAsciiLetter(u'@'));
  EXPECT_FALSE(IsAsciiLetter(u'['));
}

}  // namespace
