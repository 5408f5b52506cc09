#include "export/cyrillic_recovery.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file.h"
#include "tests/test_support.h"
#include "text/failure.h"
#include "text/utf.h"

namespace {

class CyrillicRecovery : public testing::Test {
 protected:
  std::u16string Recode(std::u16string_view value, int ansi = 1250) {
    return RecodeCyrillic(value, path_, CodePage::ForNumber(ansi));
  }
  std::string Scratch() const { return ReadFileBytes(dir_.File("scratch.csv")); }

  TempDir dir_;
  const std::u16string path_ = FromUtf8(dir_.File("scratch.csv"));
};

TEST_F(CyrillicRecovery, StoredBytesComeBackAsCyrillic) {
  // The row source decoded the stored bytes C0 E1 E2 with the ANSI code page.
  for (int ansi : {1250, 1252}) {
    SCOPED_TRACE(ansi);
    const std::u16string value = CodePage::ForNumber(ansi).Decode("\xC0\xE1\xE2 1;x");
    EXPECT_EQ(Recode(value, ansi), u"\u0410\u0431\u0432 1;x");
    EXPECT_EQ(Scratch(), "\xC0\xE1\xE2 1;x");
  }
}

TEST_F(CyrillicRecovery, EveryByteThroughEveryAnsiPage) {
  std::string all;
  for (unsigned byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') all += static_cast<char>(byte);
  }
  const std::u16string expected = CodePage::ForNumber(1251).Decode(all);
  for (int ansi : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
    SCOPED_TRACE(ansi);
    EXPECT_EQ(Recode(CodePage::ForNumber(ansi).Decode(all), ansi), expected);
    EXPECT_EQ(Scratch(), all);
  }
  // 0x98, unassigned in 1251, is U+0098.
  EXPECT_EQ(Recode(u"\u02DC", 1252), u"\u0098");
}

TEST_F(CyrillicRecovery, LineBreaksAreNormalisedToCrLf) {
  const struct {
    const char16_t* value;
    const char16_t* result;
    const char* scratch;
  } cases[] = {
      {u"a\nb", u"a\r\nb", "a\r\nb"},
      {u"a\rb", u"a\r\nb", "a\r\nb"},
      {u"a\n\rb", u"a\r\n\r\nb", "a\r\n\r\nb"},
      {u"a\r\nb\r\n", u"a\r\nb\r\n", "a\r\nb\r\n"},
      {u"\n", u"\r\n", "\r\n"},
      {u"plain ASCII; no break", u"plain ASCII; no break", "plain ASCII; no break"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Recode(c.value), c.result);
    EXPECT_EQ(Scratch(), c.scratch);
  }
}

TEST_F(CyrillicRecovery, EmptyValueLeavesAnEmptyScratchFile) {
  Recode(u"a longer first value");
  EXPECT_EQ(Recode(u""), u"");
  EXPECT_TRUE(FileExists(dir_.File("scratch.csv")));
  EXPECT_EQ(Scratch(), "");
}

TEST_F(CyrillicRecovery, ScratchFileHoldsOnlyTheLastValue) {
  Recode(u"first value, the longer one");
  EXPECT_EQ(Recode(u"second"), u"second");
  EXPECT_EQ(Scratch(), "second");
}

// A batch of values through one hold of the file comes out as one by one,
// line breaks included; the file holds the last one, cut to it, and is let go.
TEST_F(CyrillicRecovery, ABatchOfValuesComesOutAsOneByOne) {
  const CodePage& ansi = CodePage::ForNumber(1250);
  std::vector<std::u16string> values = {ansi.Decode("\xC0\xE1\xE2 the longest value"), u"a\nb", u"",
                                        ansi.Decode("\xC0z")};
  std::vector<std::u16string> one_by_one;
  for (const std::u16string& value : values) one_by_one.push_back(Recode(value));
  WriteFileBytes(dir_.File("scratch.csv"), "an old scratch file, longer than any value");
  ::CyrillicRecovery recovery(path_, ansi);
  recovery.RecodeBatch(values);
  EXPECT_EQ(values, one_by_one);
  EXPECT_EQ(values[1], u"a\r\nb");
  EXPECT_EQ(Scratch(), "\xC0z");
  EXPECT_TRUE(EmptyFileUnlessHeld(path_)) << "let go after the row";

  // A scratch file that cannot be written fails the batch.
  std::vector<std::u16string> row = {u"x", u"y"};
  ::CyrillicRecovery missing(FromUtf8(dir_.File("missing/scratch.csv")), ansi);
  EXPECT_THROW(missing.RecodeBatch(row), Failure);
}

TEST_F(CyrillicRecovery, MissingCharacterIsQuestionMark) {
  // Cyrillic is not in 1252; a character outside the BMP gives one per unit.
  EXPECT_EQ(Recode(u"x\u0410y", 1252), u"x?y");
  EXPECT_EQ(Scratch(), "x?y");
  EXPECT_EQ(Recode(u"\U0001F600", 1250), u"??");
}

TEST_F(CyrillicRecovery, MarksAndNulAreOrdinaryBytes) {
  // The UTF-8 mark read through 1252 is EF BB BF again, which 1251 reads as
  // three letters; a NUL inside a value survives.
  EXPECT_EQ(Recode(u"\u00EF\u00BB\u00BFa", 1252), u"\u043F\u00BB\u0457a");
  EXPECT_EQ(Recode(std::u16string(u"a\0b", 3), 1252), std::u16string(u"a\0b", 3));
  EXPECT_EQ(Scratch(), std::string("a\0b", 3));
}

TEST_F(CyrillicRecovery, UnwritableScratchPathGivesTheMessage) {
  const std::string missing = dir_.File("missing/scratch.csv");
  try {
    RecodeCyrillic(u"x", FromUtf8(missing), CodePage::ForNumber(1250));
    FAIL() << "no Failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message(), u"Cannot create file \"" + FullPath(FromUtf8(missing)) + u"\". " +
                                     MissingFolderText());
  }
  try {
    RecodeCyrillic(u"x", FromUtf8(dir_.Path()), CodePage::ForNumber(1250));
    FAIL() << "no Failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message(), u"Cannot create file \"" + FullPath(FromUtf8(dir_.Path())) +
                                     u"\". " + FolderAsFileText());
  }
}

}  // namespace
