// Large and odd values end to end: the built etykiety against the private
// server, checking the label file and the scratch file byte for byte.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/app/run_etykiety.h"
#include "tests/test_support.h"

namespace {

// 499 columns after ILE_ETYK, of three kinds in turn, and their entries.
constexpr int kWideColumns = 499;

std::string WideColumnName(int i) {
  std::string digits = std::to_string(i);
  return "K" + std::string(3 - digits.size(), '0') + digits;
}

std::string WideRelation() {
  std::string create = "CREATE TABLE SZEROKA (ILE_ETYK INTEGER";
  std::string insert = "INSERT INTO SZEROKA VALUES (2";
  for (int i = 1; i <= kWideColumns; ++i) {
    const char* types[] = {" INTEGER", " VARCHAR(6)", " NUMERIC(9,2)"};
    create += ", " + WideColumnName(i) + types[i % 3];
    const std::string n = std::to_string(i);
    insert += i % 3 == 0 ? ", " + n : i % 3 == 1 ? ", 'w" + n + "'" : ", " + n + ".25";
  }
  return create + ");\nCOMMIT;\n" + insert + ");\n";
}

// Bytes 0 to 31 and 127 as one SQL text.
std::string ControlCharactersSql() {
  std::string sql;
  for (int c = 0; c <= 32; ++c) {
    if (c > 0) sql += " || ";
    sql += "ASCII_CHAR(" + std::to_string(c == 32 ? 127 : c) + ")";
  }
  return sql;
}

std::u16string ControlCharacters() {
  std::u16string text;
  for (char16_t c = 0; c < 32; ++c) text += c;
  return text + u'\x7f';
}

std::string OddRelations() {
  const std::string control = ControlCharactersSql();
  std::string binary = "x'";
  for (int b = 0; b < 256; ++b) {
    const char* hex = "0123456789ABCDEF";
    binary += hex[b / 16];
    binary += hex[b % 16];
  }
  binary += "'";
  return
      // The longest VARCHAR, full, with a ";" every fourth character.
      "CREATE TABLE DLUGI (ILE_ETYK INTEGER, TEKST VARCHAR(32765));\n"
      // A row near the record limit of 64 KiB, with a recoded column.
      "CREATE TABLE WIERSZ (ILE_ETYK INTEGER, A VARCHAR(32765), B_ROS VARCHAR(32757));\n"
      "CREATE TABLE BLOBY (ILE_ETYK INTEGER, UWAGI BLOB SUB_TYPE 1, OBRAZ BLOB SUB_TYPE 0,\n"
      "  PO VARCHAR(5));\n"
      "CREATE TABLE STERUJACE (ILE_ETYK INTEGER, T VARCHAR(40), T_UKR VARCHAR(40), K CHAR(40));\n"
      "COMMIT;\n"
      "INSERT INTO DLUGI VALUES (1, LPAD('', 32765, 'ab' || ASCII_CHAR(179) || ';'));\n"
      "INSERT INTO WIERSZ VALUES (1, LPAD('', 32765, 'a'),\n"
      "  LPAD('', 32757, ASCII_CHAR(192) || ASCII_CHAR(255)));\n"
      "INSERT INTO BLOBY VALUES (1, CAST(LPAD('', 32765, 'u') AS BLOB SUB_TYPE 1)\n"
      "  || LPAD('', 32765, 'u') || LPAD('', 32765, 'u'), " +
      binary +
      ", 'po');\n"
      "INSERT INTO BLOBY VALUES (1, '', '', '');\n"
      "INSERT INTO BLOBY (ILE_ETYK) VALUES (1);\n"
      "INSERT INTO STERUJACE VALUES (1, " +
      control + ", " + control + ", " + control + ");\n" + WideRelation() + "COMMIT;\n";
}

class OddDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { database_ = TestServer::CreateDatabase("odd", OddRelations()); }

  // Runs the job on `relation`; expects it to complete and returns the label
  // file's text after its byte-order mark.
  std::string LabelFileOf(const std::string& relation) {
    const ProcessResult result =
        RunEtykiety({relation, database_, TestServer::Host(), "SYSDBA", TestServer::Password(),
                     Scratch(), dir_.File("out.csv")},
                    {}, dir_.Path());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string bytes = ReadFileBytes(dir_.File("out.csv"));
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    return bytes.substr(2);
  }

  std::string Scratch() const { return dir_.File("scratch.txt"); }

  static std::string database_;
  TempDir dir_;
};

std::string OddDataTest::database_;

TEST_F(OddDataTest, TheLongestVarcharAndA64KibibyteRowAreWrittenWhole) {
  std::u16string longest;
  for (int i = 0; i < 32765; ++i) longest += u"ab\u0142 "[i % 4];  // ";" became a space
  EXPECT_EQ(LabelFileOf("DLUGI"), Utf16Le(u"ILE_ETYK;TEKST\r\n1;" + longest + u"\r\n"));

  std::u16string recoded;
  std::string scratch;
  for (int i = 0; i < 32757; ++i) {
    recoded += i % 2 == 0 ? u'\u0410' : u'\u044f';  // Windows-1251 C0 and FF
    scratch += i % 2 == 0 ? '\xC0' : '\xFF';
  }
  EXPECT_EQ(LabelFileOf("WIERSZ"), Utf16Le(u"ILE_ETYK;A;B_ROS\r\n1;" + std::u16string(32765, u'a') +
                                           u";" + recoded + u"\r\n"));
  EXPECT_EQ(ReadFileBytes(Scratch()), scratch);
}

TEST_F(OddDataTest, BlobColumnsGiveAnEmptyEntryWhateverTheyHold) {
  // A 96 KiB text, all 256 bytes, empty blobs and nulls alike.
  EXPECT_EQ(LabelFileOf("BLOBY"),
            Utf16Le(u"ILE_ETYK;UWAGI;OBRAZ;PO\r\n1;;;po\r\n1;;;\r\n1;;;\r\n"));
}

TEST_F(OddDataTest, ARelationOfFiveHundredColumns) {
  std::string header = "ILE_ETYK";
  std::string line = "2";
  for (int i = 1; i <= kWideColumns; ++i) {
    const std::string n = std::to_string(i);
    header += ";" + WideColumnName(i);
    line += ";" + (i % 3 == 1 ? "w" + n : i % 3 == 2 ? n + ".25" : n);
  }
  const std::string text = header + "\r\n" + line + "\r\n";
  EXPECT_EQ(LabelFileOf("SZEROKA"), Utf16Le(std::u16string(text.begin(), text.end())));
}

TEST_F(OddDataTest, EveryControlCharacterIsKept) {
  const std::u16string control = ControlCharacters();
  // Recovery turns the lone LF (after TAB) and the lone CR (before 0x0E) into
  // CR LF; the plain text and the CHAR column keep every character as stored.
  std::u16string recoded = control;
  recoded.replace(13, 1, u"\r\n");
  recoded.replace(10, 1, u"\r\n");
  EXPECT_EQ(LabelFileOf("STERUJACE"),
            Utf16Le(u"ILE_ETYK;T;T_UKR;K\r\n1;" + control + u";" + recoded + u";" + control +
                    std::u16string(40 - control.size(), u' ') + u"\r\n"));
  EXPECT_EQ(ReadFileBytes(Scratch()), std::string(recoded.begin(), recoded.end()));
}

}  // namespace
