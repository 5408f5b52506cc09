#include "text/code_page.h"

#include <gtest/gtest.h>

#include "text/failure.h"

namespace {

constexpr int kPages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

TEST(CodePage, AllBytesRoundTrip) {
  std::string all;
  for (unsigned byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  for (int number : kPages) {
    SCOPED_TRACE(number);
    const CodePage& page = CodePage::ForNumber(number);
    const std::u16string text = page.Decode(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(page.Encode(text), all);
  }
}

TEST(CodePage, KnownBytesAndUnassignedOnes) {
  const CodePage& cp1251 = CodePage::ForNumber(1251);
  EXPECT_EQ(cp1251.Decode("\xC0\xE1\xE2"), u"\u0410\u0431\u0432");
  EXPECT_EQ(cp1251.DecodeByte(0x98), u'\u0098');
  const CodePage& cp1252 = CodePage::ForNumber(1252);
  EXPECT_EQ(cp1252.DecodeByte(0x81), u'\u0081');
  EXPECT_EQ(cp1252.DecodeByte(0x80), u'\u20AC');
  EXPECT_EQ(CodePage::ForNumber(1250).Decode("\xB9\xEA"), u"\u0105\u0119");

  std::u16string out = u"x";
  cp1251.DecodeAppend("ab", out);
  EXPECT_EQ(out, u"xab");
  std::string bytes = "y";
  cp1251.EncodeAppend(u"\u0410z", bytes);
  EXPECT_EQ(bytes, "y\xC0z");
}

TEST(CodePage, MissingCharacterBecomesQuestionMark) {
  // Polish letters are not in 1252, Cyrillic is not in 1250, and neither page
  // holds a character outside the BMP: each code unit gives one "?".
  EXPECT_EQ(CodePage::ForNumber(1252).Encode(u"Za\u017c\u00f3\u0142w"), "Za?\xF3?w");
  EXPECT_EQ(CodePage::ForNumber(1250).Encode(u"\u0410b"), "?b");
  EXPECT_EQ(CodePage::ForNumber(1251).Encode(u"\U0001F600"), "??");
  EXPECT_EQ(CodePage::ForNumber(1252).EncodeUnit(u'\uFFFF'), '?');
}

// Runs of ASCII pass in blocks without the tables: at every length around the
// block size, and with a unit outside ASCII at each place (one the page holds,
// one it lacks, and the units on either side of 7F), the text is what the
// tables give one unit at a time, and the encoding tells whether the page
// holds every unit.
TEST(CodePage, AsciiBlocksGiveWhatTheTablesGive) {
  for (int number : kPages) {
    SCOPED_TRACE(number);
    const CodePage& page = CodePage::ForNumber(number);
    const char16_t held_letter = page.DecodeByte(0xC8);
    for (const char16_t odd : {held_letter, u'\uFFFD', u'\u007F', u'\u0080', u'?'}) {
      for (size_t length = 0; length <= 40; ++length) {
        for (size_t place = 0; place <= length; ++place) {
          std::u16string text;
          std::string bytes;
          for (size_t i = 0; i < length; ++i) {
            text += i == place ? odd : static_cast<char16_t>(u'0' + i % 64);
            bytes += i == place ? '\xC8' : static_cast<char>('0' + i % 64);
          }
          std::string expected_bytes = "x";
          bool all_held = true;
          for (char16_t unit : text) {
            expected_bytes += page.EncodeUnit(unit);
            all_held &= page.DecodeByte(static_cast<unsigned char>(page.EncodeUnit(unit))) == unit;
          }
          std::string encoded = "x";
          EXPECT_EQ(page.EncodeAppend(text, encoded), all_held) << length << " " << place;
          EXPECT_EQ(encoded, expected_bytes) << length << " " << place;
          std::string written(text.size(), '\0');
          page.EncodeTo(text, written.data());
          EXPECT_EQ("x" + written, expected_bytes) << length << " " << place;

          std::u16string expected_text = u"y";
          for (char byte : bytes)
            expected_text += page.DecodeByte(static_cast<unsigned char>(byte));
          std::u16string decoded = u"y";
          page.DecodeAppend(bytes, decoded);
          EXPECT_EQ(decoded, expected_text) << length << " " << place;
        }
      }
    }
  }
}

TEST(CodePage, UnsupportedNumberFails) {
  for (int number : {0, 437, 1249, 1259, 65001, 932}) {
    try {
      CodePage::ForNumber(number);
      ADD_FAILURE() << number;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message(), u"Invalid code page");
    }
  }
}

}  // namespace

// A UTF-8 text straight into a page's bytes, as far as the page holds its
// characters and the count allows.
TEST(CodePage, EncodeUtf8HeldPrefixStopsAtTheFirstCharacterThePageLacks) {
  const CodePage& page = CodePage::ForNumber(1250);
  const struct {
    std::string utf8;
    size_t characters;
    std::string bytes;
    size_t taken;
  } cases[] = {
      {"\xc5\xbb\xc3\xb3\xc5\x82ta \xc5\x82\xc3\xb3"
       "d\xc5\xba",
       40,
       "\xAF\xF3\xB3ta \xB3\xF3"
       "d\x9F",
       16},
      {"\xc5\xbb\xc3\xb3\xc5\x82ta", 2, "\xAF\xF3", 4},  // the count ends it
      {"abcdefghijklmnopqrstuvwxyz", 26, "abcdefghijklmnopqrstuvwxyz", 26},
      {"abcdefghij", 9, "abcdefghi", 9},
      {"abc\xd0\x90"
       "d",
       9, "abc", 3},                       // "А" is no Windows-1250 character
      {"ab\xf0\x9f\x98\x80", 9, "ab", 2},  // nor anything past U+FFFF
      {"a\xff"
       "b",
       9, "a", 1},  // a malformed byte is U+FFFD
      {"", 9, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string out(c.utf8.size(), '\0');
    size_t taken = 99;
    const size_t written = page.EncodeUtf8HeldPrefix(c.utf8, c.characters, out.data(), taken);
    EXPECT_EQ(out.substr(0, written), c.bytes);
    EXPECT_EQ(taken, c.taken);
  }
}
