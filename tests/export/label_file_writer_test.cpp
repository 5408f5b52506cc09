#include "export/label_file_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/export/memory_row_source.h"
#include "tests/test_support.h"
#include "text/failure.h"
#include "text/utf.h"

namespace {

using namespace std::string_literals;
using Cell = MemoryRowSource::Cell;
const Cell kNull{};

// Records the progress the export tells.
class RecordingProgress : public ExportProgress {
 public:
  void SetBusy(bool busy) override { busy_states.push_back(busy); }
  void CheckBetweenRows() override { ++checks; }
  std::vector<bool> busy_states;
  int checks = 0;
};

// The line buffer's text form: its pieces joined.
std::u16string Text(const LineBuffer& buffer) {
  std::u16string text;
  buffer.ForEachText([&](std::u16string_view piece) { text += piece; });
  return text;
}

std::u16string WithLineEnds(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\r\n";
  return text;
}

FormatSettings OddSettings() {
  FormatSettings settings;
  settings.decimal_separator = u',';
  settings.date_separator = u'-';
  settings.time_separator = u'.';
  settings.short_date_format = u"dd/mm/yyyy";
  settings.long_time_format = u"hh:nn:ss";
  return settings;
}

class LabelFileWriterTest : public ::testing::Test {
 protected:
  void Export(RowSource& rows, const std::u16string& dest) {
    const LabelExport job{CodePage::ForNumber(1250), settings_, progress_, lines_};
    ExportLabelFile(job, rows, dest, scratch_);
  }
  std::u16string Path(const std::string& name) const { return FromUtf8(dir_.File(name)); }

  TempDir dir_;
  FormatSettings settings_ = OddSettings();
  RecordingProgress progress_;
  LineBuffer lines_;
  std::u16string scratch_ = Path("scratch.txt");
};

FieldInfo F(std::u16string name, FieldType type) { return FieldInfo{std::move(name), type}; }

// 15 March 2024 and the same day at 08:05:09.
constexpr double kDay = 45366.0;
constexpr double kDayAndTime = 45366.0 + (8 * 3600 + 5 * 60 + 9) / 86400.0;

TEST_F(LabelFileWriterTest, WritesHeaderAndLabelledRowsByFieldType) {
  // Bytes C0 E1 E2 stored in a NONE column arrive decoded with 1250.
  const std::u16string cyrillic_as_1250 = u"\u0154\u00e1\u00e2";
  MemoryRowSource rows(
      {F(u"NAZWA", FieldType::ftWideString), F(u"ILOSC", FieldType::ftInteger),
       F(u"ILE_ETYK", FieldType::ftInteger), F(u"CENA", FieldType::ftBCD),
       F(u"WAGA", FieldType::ftFloat), F(u"DATA", FieldType::ftDate),
       F(u"WYDRUK", FieldType::ftDateTime), F(u"KOD", FieldType::ftLargeint),
       F(u"SKLAD_1R", FieldType::ftWideString), F(u"nazwa_ros", FieldType::ftWideString),
       F(u"OPIS_8U", FieldType::ftWideString)},
      {
          {u"a;b", int64_t{5}, int64_t{3}, 12.5, 0.03125, kDay, kDayAndTime, int64_t{7},
           cyrillic_as_1250, cyrillic_as_1250, u"x;\u0154"},
          {u"zero", int64_t{1}, int64_t{0}, 1.0, 1.0, kDay, kDay, kNull, u"", u"", u""},
          {u"minus", int64_t{1}, int64_t{-2}, 1.0, 1.0, kDay, kDay, kNull, u"", u"", u""},
          {u"null", int64_t{1}, kNull, 1.0, 1.0, kDay, kDay, kNull, u"", u"", u""},
          {kNull, kNull, int64_t{1}, kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull},
      });
  const std::u16string dest = Path("out.csv");
  Export(rows, dest);

  const std::vector<std::u16string> expected = {
      u"NAZWA;ILE_ETYK;CENA;WAGA;DATA;WYDRUK;KOD;SKLAD_1R;NAZWA_ROS;OPIS_8U",
      u"a b;3;12.5;0.0312;2024.03.15;15-03-2024 08.05.09;;\u0410\u0431\u0432;"
      u"\u0154\u00e1\u00e2;x \u0410",
      u";1;0;0;    .  .  ;30-12-1899;;;;",
  };
  EXPECT_EQ(Text(lines_), WithLineEnds(expected));
  EXPECT_TRUE(rows.AtEnd()) << "every row was read";
  EXPECT_EQ(progress_.busy_states, (std::vector<bool>{true, false}));
  // The scratch file holds the last recoded value: OPIS_8U of the last labelled row.
  EXPECT_EQ(ReadFileBytes(dir_.File("scratch.txt")), "");
  EXPECT_TRUE(EmptyFileUnlessHeld(scratch_)) << "each row lets the scratch file go";

  // The first copy: the same lines in the ANSI code page, CR LF, no mark.
  std::string first_copy;
  for (const auto& line : expected) first_copy += CodePage::ForNumber(1250).Encode(line) + "\r\n";
  EXPECT_EQ(ReadFileBytes(dir_.File("out.csv")), first_copy);

  SaveLabelFile(lines_, dest);
  std::u16string text;
  for (const auto& line : expected) text += line + u"\r\n";
  EXPECT_EQ(ReadFileBytes(dir_.File("out.csv")), "\xFF\xFE" + Utf16Le(text));
}

TEST_F(LabelFileWriterTest, EmptyResultGivesMarkHeaderAndLineEnd) {
  MemoryRowSource rows({F(u"Ilosc", FieldType::ftInteger), F(u"ile_etyk", FieldType::ftInteger)},
                       {});
  const std::u16string dest = Path("out.csv");
  Export(rows, dest);
  SaveLabelFile(lines_, dest);
  EXPECT_EQ(ReadFileBytes(dir_.File("out.csv")), "\xFF\xFE" + Utf16Le(u"ILE_ETYK\r\n"));
}

TEST_F(LabelFileWriterTest, LineBreaksAndNulInsideTextsAreKept) {
  MemoryRowSource rows({F(u"ILE_ETYK", FieldType::ftInteger), F(u"OPIS", FieldType::ftWideString)},
                       {{int64_t{1}, u"a\r\nb\0c"s}, {int64_t{1}, u"d"}});
  const std::u16string dest = Path("out.csv");
  Export(rows, dest);
  SaveLabelFile(lines_, dest);
  EXPECT_EQ(ReadFileBytes(dir_.File("out.csv")),
            "\xFF\xFE" + Utf16Le(u"ILE_ETYK;OPIS\r\n1;a\r\nb\0c\r\n1;d\r\n"s));
}

// A ";" anywhere in a text, plain or recoded, of any length around the eight
// units the formatter takes at a time, becomes a space; nothing else changes.
TEST_F(LabelFileWriterTest, SeparatorsAnywhereInsideTextsBecomeSpaces) {
  std::vector<std::vector<Cell>> data;
  std::u16string expected = u"ILE_ETYK;OPIS;OPIS_1R\r\n";
  for (size_t length = 1; length <= 20; ++length) {
    for (size_t place = 0; place < length; ++place) {
      std::u16string text;
      for (size_t i = 0; i < length; ++i) text += static_cast<char16_t>(u'a' + i);
      text[place] = u';';
      data.push_back({int64_t{1}, text, text});
      std::u16string spaced = text;
      spaced[place] = u' ';
      expected += u"1;" + spaced + u";" + spaced + u"\r\n";
    }
  }
  MemoryRowSource rows({F(u"ILE_ETYK", FieldType::ftInteger), F(u"OPIS", FieldType::ftWideString),
                        F(u"OPIS_1R", FieldType::ftWideString)},
                       std::move(data));
  Export(rows, Path("out.csv"));
  EXPECT_EQ(Text(lines_), expected);
}

// The recoded values of several rows are recovered together: each lands in
// its own row and column, across batches, rows without labels and rows whose
// recoded values are empty, a line break or a separator.
TEST_F(LabelFileWriterTest, RecodedValuesOfManyRowsLandInTheirOwnPlaces) {
  const CodePage& ansi = CodePage::ForNumber(1250);
  std::vector<std::vector<Cell>> data;
  std::vector<std::u16string> expected = {u"NR;A_ROS;B;C_1U;ILE_ETYK"};
  for (size_t i = 0; i < 70; ++i) {
    const std::u16string number = FromUtf8(std::to_string(i));
    const int64_t labels = i % 7 == 3 ? 0 : 1;
    // C0 + i % 32 is a Cyrillic capital in Windows-1251, U+0410 + i % 32.
    const std::string a(1 + i % 5, static_cast<char>(0xC0 + i % 32));
    const std::u16string c = i % 9 == 0 ? u"" : i % 9 == 1 ? u"x\ny" : u"p;" + number;
    data.push_back({static_cast<int64_t>(i), ansi.Decode(a), u"b" + number, c, labels});
    if (labels == 0) continue;
    const std::u16string recovered_a(a.size(), static_cast<char16_t>(0x0410 + i % 32));
    const std::u16string recovered_c = i % 9 == 1 ? u"x\r\ny" : i % 9 == 0 ? u"" : u"p " + number;
    expected.push_back(number + u";" + recovered_a + u";b" + number + u";" + recovered_c + u";1");
  }
  MemoryRowSource rows({F(u"NR", FieldType::ftInteger), F(u"A_ROS", FieldType::ftWideString),
                        F(u"B", FieldType::ftWideString), F(u"C_1U", FieldType::ftWideString),
                        F(u"ILE_ETYK", FieldType::ftInteger)},
                       std::move(data));
  Export(rows, Path("out.csv"));
  EXPECT_EQ(Text(lines_), WithLineEnds(expected));
}

// A failure ends the export only after every recoded value read before it
// has gone through the scratch file, whatever the batch: the file holds the
// last of them (or what it held before, when none came), and the label file
// is empty.
TEST_F(LabelFileWriterTest, RecodedValuesReadBeforeAFailureGoThroughTheScratchFile) {
  const CodePage& ansi = CodePage::ForNumber(1250);
  const auto stored = [](size_t row) { return "\xC0" + std::to_string(row); };
  const struct {
    size_t good_rows;     // rows that are written whole
    bool fails_mid_row;   // the next row's number fails after its recoded text was read
    std::string scratch;  // what the scratch file holds afterwards
  } cases[] = {
      {0, false, "old"},       {3, false, stored(3)}, {16, false, stored(16)},
      {19, false, stored(19)}, {0, true, stored(1)},  {19, true, stored(20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.good_rows) + (c.fails_mid_row ? " then a failing number" : ""));
    WriteFileBytes(dir_.File("scratch.txt"), "old");
    std::vector<std::vector<Cell>> data;
    for (size_t row = 1; row <= c.good_rows; ++row) {
      data.push_back({int64_t{1}, ansi.Decode(stored(row)), 1.0});
    }
    const size_t next = c.good_rows + 1;
    if (c.fails_mid_row) {
      data.push_back({int64_t{1}, ansi.Decode(stored(next)), 1e300});
    } else {
      data.push_back({u"x", ansi.Decode(stored(next)), 1.0});
    }
    MemoryRowSource rows({F(u"ILE_ETYK", FieldType::ftInteger),
                          F(u"NAZWA_ROS", FieldType::ftWideString), F(u"WAGA", FieldType::ftFloat)},
                         std::move(data));
    const std::u16string dest = Path("out.csv");
    try {
      Export(rows, dest);
      FAIL() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message(), c.fails_mid_row ? u"Floating point overflow"
                                                   : u"''x'' is not a valid integer value");
    }
    EXPECT_EQ(ReadFileBytes(dir_.File("scratch.txt")), c.scratch);
    EXPECT_EQ(ReadFileBytes(dir_.File("out.csv")), "");
  }
}

// The scratch file's own failure on a value read before another failure is
// the one reported: it came first.
TEST_F(LabelFileWriterTest, AScratchFailureBeforeTheFirstFailureIsTheOneReported) {
  scratch_ = Path("missing/scratch.txt");
  MemoryRowSource rows(
      {F(u"ILE_ETYK", FieldType::ftInteger), F(u"NAZWA_ROS", FieldType::ftWideString)},
      {{int64_t{1}, u"a"}, {u"x", u"b"}});
  try {
    Export(rows, Path("out.csv"));
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message(),
              u"Cannot create file \"" + FullPath(scratch_) + u"\". " + MissingFolderText());
  }
  EXPECT_EQ(ReadFileBytes(dir_.File("out.csv")), "");
  EXPECT_EQ(progress_.busy_states, (std::vector<bool>{true, false}));
}

TEST_F(LabelFileWriterTest, FilesLargerThanTheWriteBufferAreWrittenWhole) {
  // About 1.4 MB of first copy and twice that saved: several buffers' worth
  // each, and in the line buffer more than a chunk of 1 MiB, with a line of
  // its own longer than one.
  std::vector<std::vector<Cell>> data;
  std::string first_copy = "ILE_ETYK;OPIS\r\n";
  std::u16string text = u"ILE_ETYK;OPIS\r\n";
  for (int i = 0; i < 5000; ++i) {
    const std::string opis = i == 2500 ? std::string(600'000, 'w')
                                       : "row " + std::to_string(i) + " of the large label file";
    data.push_back({int64_t{1}, FromUtf8(opis)});
    first_copy += "1;" + opis + "\r\n";
    text += u"1;" + FromUtf8(opis) + u"\r\n";
  }
  MemoryRowSource rows({F(u"ILE_ETYK", FieldType::ftInteger), F(u"OPIS", FieldType::ftWideString)},
                       std::move(data));
  const std::u16string dest = Path("out.csv");
  Export(rows, dest);
  EXPECT_EQ(ReadFileBytes(dir_.File("out.csv")), first_copy);
  EXPECT_EQ(progress_.checks, 4) << "a look between rows every 1024 rows";
  SaveLabelFile(lines_, dest);
  EXPECT_EQ(ReadFileBytes(dir_.File("out.csv")), "\xFF\xFE" + Utf16Le(text));
}

TEST_F(LabelFileWriterTest, FailuresEndTheExportAndLeaveAnEmptyFile) {
  const std::u16string dest = Path("out.csv");
  {
    SCOPED_TRACE("rows but no ILE_ETYK");
    MemoryRowSource rows({F(u"NAZWA", FieldType::ftWideString)}, {{u"x"}});
    try {
      Export(rows, dest);
      FAIL() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message(), u"IBQuery1: Field 'ILE_ETYK' not found");
    }
    EXPECT_EQ(Text(lines_), u"NAZWA\r\n");
    EXPECT_TRUE(FileExists(dir_.File("out.csv")));
    EXPECT_EQ(ReadFileBytes(dir_.File("out.csv")), "");
    EXPECT_EQ(progress_.busy_states, (std::vector<bool>{true, false}));
  }
  {
    SCOPED_TRACE("a marked column with an unwritable scratch file");
    scratch_ = Path("missing/scratch.txt");
    MemoryRowSource rows(
        {F(u"ILE_ETYK", FieldType::ftInteger), F(u"A_1U", FieldType::ftWideString)},
        {{int64_t{1}, u"x"}});
    try {
      Export(rows, dest);
      FAIL() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message(),
                u"Cannot create file \"" + FullPath(scratch_) + u"\". " + MissingFolderText());
    }
    EXPECT_EQ(Text(lines_), u"ILE_ETYK;A_1U\r\n");
    EXPECT_EQ(ReadFileBytes(dir_.File("out.csv")), "");
  }
  {
    SCOPED_TRACE("a destination in a missing folder");
    const std::u16string missing = Path("missing/out.csv");
    MemoryRowSource rows({F(u"ILE_ETYK", FieldType::ftInteger)}, {{int64_t{1}}});
    const std::u16string message =
        u"Cannot create file \"" + FullPath(missing) + u"\". " + MissingFolderText();
    try {
      Export(rows, missing);
      FAIL() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message(), message);
    }
    EXPECT_EQ(Text(lines_), u"");
    try {
      SaveLabelFile(lines_, missing);
      FAIL() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message(), message);
    }
    EXPECT_FALSE(FileExists(dir_.File("missing")));
  }
}

}  // namespace
