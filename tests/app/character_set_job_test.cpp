// The whole job on a database made as today's tools make one: UTF8 by
// default, filled through a UTF8 connection, with columns that declare other
// sets. Texts are read in the set their column declares, where a column that
// declares none is read in the ANSI code page and recovered as before. The
// same tables judge the Windows programs under wine (program_under_test.h).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/app/program_under_test.h"
#include "tests/test_support.h"
#include "text/code_page.h"
#include "text/firebird_character_set.h"
#include "text/utf.h"

namespace {

// Two rows of every kind of declared text; the stored texts as a user typed
// them, in UTF-8 here as the connection carries them.
const char kTexts[] =
    "CREATE TABLE TEKSTY (ILE_ETYK INTEGER, NAZWA VARCHAR(40),\n"
    "  STARY_ROS VARCHAR(10) CHARACTER SET NONE, NAZWA_ROS VARCHAR(40),\n"
    "  OPIS VARCHAR(40) CHARACTER SET WIN1250, KROTKA VARCHAR(10), KOD CHAR(5),\n"
    "  UKR VARCHAR(5) CHARACTER SET KOI8U, JAP CHAR(4) CHARACTER SET SJIS_0208,\n"
    "  CHN VARCHAR(3) CHARACTER SET GB18030, FSS VARCHAR(3) CHARACTER SET UNICODE_FSS);\n"
    "COMMIT;\n"
    "INSERT INTO TEKSTY (ILE_ETYK) VALUES (1);\n"
    "INSERT INTO TEKSTY VALUES (1, '\xc5\xbb\xc3\xb3\xc5\x82ta \xc5\x82\xc3\xb3"
    "d\xc5\xba',\n"
    "  CAST(x'C0E1E2' AS VARCHAR(3) CHARACTER SET NONE),\n"
    "  '\xd0\x96\xd1\x91\xd0\xbb\xd1\x82\xd0\xb0\xd1\x8f "
    "\xd0\xbb\xd0\xbe\xd0\xb4\xd0\xba\xd0\xb0',\n"
    "  '\xc5\xbb\xc3\xb3\xc5\x82ta \xc5\x82\xc3\xb3"
    "d\xc5\xba',\n"
    "  '\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87\xc5\xbb\xc3\xb3', 'ab',\n"
    "  '\xd1\x9e\xd1\x97\xd0\xb6\xd0\xb0\xd0\xba', '\xe3\x81\x82\xe3\x81\x84',\n"
    "  '\xe4\xb8\xad\xe6\x96\x87\xf0\x9f\x98\x80', 'a\xf0\x9f\x98\x80');\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE TEKSTY_P_DANE (NR_PACZKI INTEGER, TRYB INTEGER)\n"
    "RETURNS (ILE_ETYK INTEGER, NAZWA VARCHAR(10), OPIS CHAR(6) CHARACTER SET WIN1250) AS\n"
    "BEGIN ILE_ETYK = NR_PACZKI; NAZWA = '\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87';\n"
    "  OPIS = '\xc5\x81\xc3\xb3"
    "d\xc5\xba'; SUSPEND; END^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

const std::u16string kTextLines =
    u"ILE_ETYK;NAZWA;STARY_ROS;NAZWA_ROS;OPIS;KROTKA;KOD;UKR;JAP;CHN;FSS\r\n"
    u"1;;;;;;;;;;\r\n"
    u"1;\u017b\u00f3\u0142ta \u0142\u00f3d\u017a;\u0410\u0431\u0432;"
    u"\u0416\u0451\u043b\u0442\u0430\u044f \u043b\u043e\u0434\u043a\u0430;"
    u"\u017b\u00f3\u0142ta \u0142\u00f3d\u017a;"
    u"\u017b\u00f3\u0142\u0107\u017b\u00f3\u0142\u0107\u017b\u00f3;ab   ;"
    u"\u045e\u0457\u0436\u0430\u043a;\u3042\u3044  ;\u4e2d\u6587\U0001F600;a\U0001F600\r\n";

// A header names its columns as the connection's bytes read in the ANSI code
// page, as the label templates of the order system know them.
const char kNonAsciiName[] =
    "CREATE TABLE NAZWY (ILE_ETYK INTEGER, \"Z\xc5\x81OTE\" VARCHAR(5));\n"
    "INSERT INTO NAZWY VALUES (1, 'z\xc5\x82');\n"
    "COMMIT;\n";

std::string LabelFile(const std::u16string& text) { return "\xFF\xFE" + Utf16Le(text); }

class CharacterSetJobTest : public ::testing::Test {
 protected:
  ProcessResult Run(const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env = {}) const {
    return program_.Run(args, env, dir_.Path());
  }

  std::vector<std::string> Args(const std::string& code, const std::string& database,
                                const std::string& package = "") const {
    return {code,
            database,
            TestServer::Host(),
            "SYSDBA",
            TestServer::Password(),
            program_.Path(Scratch()),
            program_.Path(Output()),
            package};
  }

  std::string Scratch() const { return dir_.File("scratch.txt"); }
  std::string Output() const { return dir_.File("out.csv"); }

  const ProgramUnderTest& program_ = ProgramForThisRun();
  TempDir dir_;
};

TEST_F(CharacterSetJobTest, TextsAreReadInTheSetTheirColumnDeclares) {
  for (const int dialect : {3, 1}) {
    const std::string database = TestServer::CreateDatabase(
        "texts" + std::to_string(dialect), kTexts + std::string(dialect == 3 ? kNonAsciiName : ""),
        dialect, "UTF8");
    for (const char* ansi : {"1250", "1252"}) {
      SCOPED_TRACE("dialect " + std::to_string(dialect) + ", ANSI code page " + ansi);
      const std::map<std::string, std::string> env = {{"ETYKIETY_ANSI_CODEPAGE", ansi}};
      WriteFileBytes(Scratch(), "old");
      ProcessResult result = Run(Args("TEKSTY", database), env);
      EXPECT_EQ(result.exit_status, 0) << result.err;
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(ReadFileBytes(Output()), LabelFile(kTextLines));
      // Only the column without a set went through the scratch file: the
      // marked UTF8 one after it is already Russian.
      EXPECT_EQ(ReadFileBytes(Scratch()), "\xC0\xE1\xE2");

      result = Run(Args("TEKSTY_P_DANE", database, "3"), env);
      EXPECT_EQ(result.exit_status, 0) << result.err;
      EXPECT_EQ(
          ReadFileBytes(Output()),
          LabelFile(
              u"ILE_ETYK;NAZWA;OPIS\r\n3;\u017b\u00f3\u0142\u0107;\u0141\u00f3d\u017a  \r\n"));
      if (dialect != 3) continue;
      result = Run(Args("NAZWY", database), env);
      EXPECT_EQ(result.exit_status, 0) << result.err;
      const CodePage& page = CodePage::ForNumber(std::stoi(ansi));
      EXPECT_EQ(ReadFileBytes(Output()),
                LabelFile(u"ILE_ETYK;" + page.Decode("Z\xc5\x81OTE") + u"\r\n1;z\u0142\r\n"));
    }
  }
}

// Every byte of every single-byte set Firebird has, as the label file gives
// it and as the server itself converts it for a UTF8 connection.
TEST_F(CharacterSetJobTest, EverySingleByteSetReadsAsTheServerConvertsIt) {
  std::vector<std::u16string> sets;
  for (const FirebirdCharacterSet& set : FirebirdCharacterSets()) {
    if (set.characters != nullptr) sets.emplace_back(set.name);
  }
  ASSERT_GE(sets.size(), 40u);
  // BAJTY holds the bytes 00 to FF without a set; each column of ZESTAWY the
  // same bytes as its set's characters (ASCII's first half alone: the server
  // converts no other byte of it).
  std::string script =
      "CREATE TABLE BAJTY (B VARCHAR(256) CHARACTER SET NONE);\n"
      "SET TERM ^ ;\n"
      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE B VARCHAR(256) CHARACTER SET NONE = '';\n"
      "BEGIN WHILE (I < 256) DO BEGIN B = B || ASCII_CHAR(I); I = I + 1; END\n"
      "  INSERT INTO BAJTY VALUES (:B); END^\n"
      "SET TERM ; ^\n"
      "CREATE TABLE ZESTAWY (ILE_ETYK INTEGER";
  std::string select = "INSERT INTO ZESTAWY SELECT 1";
  std::string as_utf8 = "SET LIST ON;\nSELECT 1 AS I";
  for (const std::u16string& set : sets) {
    const std::string name = ToUtf8(set);
    const std::string bytes = name == "ASCII" ? "SUBSTRING(B FROM 1 FOR 128)" : "B";
    script += ", " + name + " VARCHAR(256) CHARACTER SET " + name;
    select += ", CAST(" + bytes + " AS VARCHAR(256) CHARACTER SET " + name + ")";
    as_utf8 += ", CAST(CAST(" + name +
               " AS VARCHAR(256) CHARACTER SET UTF8) AS VARCHAR(1024) "
               "CHARACTER SET OCTETS) AS " +
               name;
  }
  script += ");\nCOMMIT;\n" + select + " FROM BAJTY;\nCOMMIT;\n";
  const std::string database = TestServer::CreateDatabase("sets", script, 3, "UTF8");

  // isql shows an OCTETS value as its hexadecimal digits.
  const std::string listing =
      TestServer::Isql("SET NAMES UTF8;\n" + as_utf8 + " FROM ZESTAWY;\n", database);
  std::map<std::string, std::u16string> converted;
  size_t at = 0;
  for (std::string line; at < listing.size(); at += line.size() + 1) {
    line = listing.substr(at, listing.find('\n', at) - at);
    const size_t gap = line.find(' ');
    if (gap == std::string::npos) continue;
    std::string hex = line.substr(line.find_first_not_of(' ', gap));
    std::string utf8;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
      utf8 += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    converted[line.substr(0, gap)] = FromUtf8(utf8);
  }
  std::u16string header = u"ILE_ETYK";
  std::u16string line = u"1";
  for (const std::u16string& set : sets) {
    ASSERT_EQ(converted.count(ToUtf8(set)), 1u) << ToUtf8(set) << "\n" << listing;
    std::u16string text = converted[ToUtf8(set)];
    ASSERT_EQ(text.size(), ToUtf8(set) == "ASCII" ? 128u : 256u) << ToUtf8(set);
    for (char16_t& unit : text) {
      if (unit == u';') unit = u' ';
    }
    header += u";" + set;
    line += u";" + text;
  }
  const ProcessResult result = Run(Args("ZESTAWY", database));
  EXPECT_EQ(result.exit_status, 0) << result.err;
  const std::string expected = LabelFile(header + u"\r\n" + line + u"\r\n");
  const std::string written = ReadFileBytes(Output());
  if (written == expected) return;
  // Named by its set where they differ. No text holds a ";" any more.
  const auto entries = [](const std::string& file) {
    std::vector<std::u16string> split(1);
    for (size_t i = 2; i + 1 < file.size(); i += 2) {
      const auto unit = static_cast<char16_t>(static_cast<unsigned char>(file[i]) |
                                              static_cast<unsigned char>(file[i + 1]) << 8);
      if (unit == u';') {
        split.emplace_back();
      } else {
        split.back() += unit;
      }
    }
    return split;
  };
  const std::vector<std::u16string> want = entries(expected);
  const std::vector<std::u16string> got = entries(written);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 1 + sets.size(); i < want.size(); ++i) {
    EXPECT_EQ(got[i], want[i]) << ToUtf8(sets[i - 1 - sets.size()]);
  }
  ADD_FAILURE() << "the label file differs from the server's conversions";
}

}  // namespace
