// The whole job against the Firebird 4 test server (tests/fbserver --firebird 4,
// in the time zone Europe/Warsaw), with whichever client library the program
// loads: Firebird 4's types in a relation, a procedure and as expressions,
// written as their Firebird 3 counterparts are; the values that have no such
// form; names longer than 31 bytes. The same tables judge the Windows programs
// under wine (program_under_test.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/program_under_test.h"
#include "tests/test_support.h"
#include "text/utf.h"

namespace {

const char kFirebird4Objects[] =
    "CREATE TABLE ETYK4 (ILE_ETYK INTEGER, ILOSC NUMERIC(38,0), N38_0 NUMERIC(38,0),\n"
    "  I128 INT128, CENA NUMERIC(38,2), WAGA NUMERIC(25,4), DUZA NUMERIC(30,6),\n"
    "  D16 DECFLOAT(16), D34 DECFLOAT(34), GODZ TIME WITH TIME ZONE,\n"
    "  WYDRUK TIMESTAMP WITH TIME ZONE, WYSYLKA TIMESTAMP WITH TIME ZONE);\n"
    "INSERT INTO ETYK4 VALUES (3, 99, 123, 42, 12.50, 1234.5678, 1.5, 2.5, 0.03125,\n"
    "  '08:05:09 Europe/Warsaw', '2024-03-15 08:05:09 UTC', '2024-07-15 08:05:09 +05:30');\n"
    "INSERT INTO ETYK4 (ILE_ETYK) VALUES (1);\n"
    "INSERT INTO ETYK4 (ILE_ETYK, CENA) VALUES (0, 1);\n"
    "CREATE TABLE MASY (W NUMERIC(18,4));\n"
    "INSERT INTO MASY VALUES (1.2345);\n"
    "INSERT INTO MASY VALUES (2.0001);\n"
    "CREATE VIEW ETYK4_WYRAZENIA (ILE_ETYK, ILOCZYN, SUMA, BB, TERAZ, CZAS, LOKALNIE) AS\n"
    "  SELECT 1, CAST(1.25 AS NUMERIC(15,2)) * CAST(2.5 AS NUMERIC(15,2)),\n"
    "    (SELECT SUM(W) FROM MASY), CAST(3000000000 AS BIGINT) * CAST(3 AS BIGINT),\n"
    "    CURRENT_TIMESTAMP, CURRENT_TIME, LOCALTIMESTAMP FROM RDB$DATABASE;\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE ETYK4_P_DANE (NR_PACZKI INTEGER, TRYB INTEGER)\n"
    "RETURNS (NR INTEGER, ILE_ETYK INTEGER, KWOTA NUMERIC(38,2), ILOSC_DF DECFLOAT(34),\n"
    "  CZAS TIMESTAMP WITH TIME ZONE, RAZEM NUMERIC(38,4)) AS\n"
    "BEGIN\n"
    "  NR = NR_PACZKI; ILE_ETYK = 1; KWOTA = 12.5; ILOSC_DF = 0.03125;\n"
    "  CZAS = '2024-03-15 08:05:09 +01:00'; SELECT SUM(W) FROM MASY INTO RAZEM; SUSPEND;\n"
    "  KWOTA = NULL; ILOSC_DF = NULL; CZAS = NULL; RAZEM = NULL; SUSPEND;\n"
    "END^\n"
    // The values Firebird 3's forms cannot hold, one per package number.
    "CREATE PROCEDURE BEZ_FORMY_P_DANE (NR_PACZKI INTEGER, TRYB INTEGER)\n"
    "RETURNS (ILE_ETYK INTEGER, NAZWA VARCHAR(10), N38_0 NUMERIC(38,0), CENA NUMERIC(38,2),\n"
    "  D34 DECFLOAT(34)) AS\n"
    "BEGIN\n"
    "  ILE_ETYK = 1; NAZWA = 'pierwszy';\n"
    "  IF (NR_PACZKI = 1) THEN N38_0 = 9223372036854775808;\n"
    "  IF (NR_PACZKI = 2) THEN CENA = -92233720368547758.09;\n"
    "  IF (NR_PACZKI = 3) THEN D34 = CAST('NaN' AS DECFLOAT(34));\n"
    "  IF (NR_PACZKI = 4) THEN D34 = CAST('Infinity' AS DECFLOAT(34));\n"
    "  IF (NR_PACZKI = 5) THEN D34 = CAST('-1E+400' AS DECFLOAT(34));\n"
    "  SUSPEND;\n"
    "  NAZWA = 'drugi'; N38_0 = -170141183460469231731687303715884105727; SUSPEND;\n"
    "END^\n"
    "SET TERM ; ^\n"
    "CREATE TABLE ETYK4_NAZWY (ILE_ETYK INTEGER,\n"
    "  KOLUMNA_Z_NAZWA_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_ZNAKOW VARCHAR(10),\n"
    "  NAZWA_KOLUMNY_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_A VARCHAR(10),\n"
    "  NAZWA_KOLUMNY_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_B VARCHAR(10),\n"
    // The recoding marker past the 31st character.
    "  OPIS_TOWARU_W_JEZYKU_ROSYJSKIM_DLA_ODBIORCY_ROS VARCHAR(10),\n"
    "  ILOSC_SZTUK_W_OPAKOWANIU_ZBIORCZYM_DLA_ODBIORCY INTEGER);\n"
    "INSERT INTO ETYK4_NAZWY VALUES (1, 'a', 'A', 'B', '\xC0\xE1\xE2', 5);\n"
    "COMMIT;\n";

// ETYK4 in the Firebird 3 counterpart types, with the same values: the zoned
// ones as they are in Europe/Warsaw.
const char kFirebird3Counterparts[] =
    "CREATE TABLE ETYK4 (ILE_ETYK INTEGER, ILOSC NUMERIC(18,0), N38_0 NUMERIC(18,0),\n"
    "  I128 BIGINT, CENA NUMERIC(18,2), WAGA NUMERIC(18,4), DUZA NUMERIC(18,6),\n"
    "  D16 DOUBLE PRECISION, D34 DOUBLE PRECISION, GODZ TIME, WYDRUK TIMESTAMP,\n"
    "  WYSYLKA TIMESTAMP);\n"
    "INSERT INTO ETYK4 VALUES (3, 99, 123, 42, 12.50, 1234.5678, 1.5, 2.5, 0.03125,\n"
    "  '08:05:09', '2024-03-15 09:05:09', '2024-07-15 04:35:09');\n"
    "INSERT INTO ETYK4 (ILE_ETYK) VALUES (1);\n"
    "INSERT INTO ETYK4 (ILE_ETYK, CENA) VALUES (0, 1);\n"
    "CREATE TABLE MASY (W NUMERIC(18,4));\n"
    "INSERT INTO MASY VALUES (1.2345);\n"
    "INSERT INTO MASY VALUES (2.0001);\n"
    "CREATE VIEW ETYK4_WYRAZENIA (ILE_ETYK, ILOCZYN, SUMA, BB, TERAZ, CZAS, LOKALNIE) AS\n"
    "  SELECT 1, CAST(1.25 AS NUMERIC(15,2)) * CAST(2.5 AS NUMERIC(15,2)),\n"
    "    (SELECT SUM(W) FROM MASY), CAST(3000000000 AS BIGINT) * CAST(3 AS BIGINT),\n"
    "    CURRENT_TIMESTAMP, CURRENT_TIME, LOCALTIMESTAMP FROM RDB$DATABASE;\n"
    "COMMIT;\n";

// ETYK4's label file: a BIGINT of scale 0, a NUMERIC past 4 decimals and a
// TIME give empty entries, as in Firebird 3.
const std::u16string kEtyk4Lines =
    u"ILE_ETYK;N38_0;I128;CENA;WAGA;DUZA;D16;D34;GODZ;WYDRUK;WYSYLKA\r\n"
    u"3;;;12.5;1234.5678;;2.5;0.0312;;15.03.2024 09:05:09;15.07.2024 04:35:09\r\n"
    u"1;;;0;0;;0;0;;30.12.1899;30.12.1899\r\n";

std::vector<std::u16string> Entries(const std::u16string& line) {
  std::vector<std::u16string> entries(1);
  for (char16_t c : line) {
    if (c == u';') {
      entries.emplace_back();
    } else {
      entries.back() += c;
    }
  }
  return entries;
}

class Firebird4JobTest : public ::testing::Test {
 protected:
  Firebird4JobTest() { server_.Set("ETYKIETY_TEST_SERVER", "firebird4"); }

  static void SetUpTestSuite() {
    ScopedEnv server;
    server.Set("ETYKIETY_TEST_SERVER", "firebird4");
    const char* zone = std::getenv("ETYKIETY_TEST4_TIME_ZONE");
    ASSERT_EQ(std::string(zone != nullptr ? zone : ""), "Europe/Warsaw")
        << "the expected texts are those of a server in Europe/Warsaw "
           "(tests/fbserver --firebird 4)";
    database_ = TestServer::CreateDatabase("job4", kFirebird4Objects);
  }

  ProcessResult Run(const std::vector<std::string>& args) const {
    return program_.Run(args, {}, dir_.Path());
  }

  // The arguments for the chosen server's `database`.
  std::vector<std::string> Args(const std::string& code, const std::string& package = "",
                                const std::string& database = database_) const {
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
  static std::string LabelFile(const std::u16string& text) { return "\xFF\xFE" + Utf16Le(text); }
  // The label file's lines as text.
  std::vector<std::u16string> OutputLines() const {
    const std::string bytes = ReadFileBytes(Output());
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    std::vector<std::u16string> lines;
    for (size_t start = 0, end; (end = text.find(u"\r\n", start)) != std::u16string::npos;
         start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  static std::string database_;
  ScopedEnv server_;
  const ProgramUnderTest& program_ = ProgramForThisRun();
  TempDir dir_;
};

std::string Firebird4JobTest::database_;

TEST_F(Firebird4JobTest, ARelationOfEveryTypeIsWrittenAsItsFirebird3Counterpart) {
  const ProcessResult result = Run(Args("ETYK4"));
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadFileBytes(Output()), LabelFile(kEtyk4Lines));

  // The same relation in Firebird 3's types on the Firebird 3 server: the same
  // bytes, so that a label template keeps working after the upgrade.
  ScopedEnv firebird3;
  firebird3.Set("ETYKIETY_TEST_SERVER", "firebird3");
  const std::string counterparts = TestServer::CreateDatabase("job4_on3", kFirebird3Counterparts);
  const ProcessResult on3 = Run(Args("ETYK4", "", counterparts));
  EXPECT_EQ(on3.exit_status, 0) << on3.err;
  EXPECT_EQ(ReadFileBytes(Output()), LabelFile(kEtyk4Lines));
}

TEST_F(Firebird4JobTest, AProcedureAndExpressions) {
  {
    const ProcessResult result = Run(Args("ETYK4_P_DANE", "42"));
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(Output()), LabelFile(u"NR;ILE_ETYK;KWOTA;ILOSC_DF;CZAS;RAZEM\r\n"
                                                 u"42;1;12.5;0.0312;15.03.2024 08:05:09;3.2346\r\n"
                                                 u"42;1;0;0;30.12.1899;0\r\n"));
  }
  // NUMERIC x NUMERIC and SUM as the NUMERIC(18,4) they were, BIGINT x BIGINT
  // as a BIGINT (no entry), CURRENT_TIME as a TIME (none), CURRENT_TIMESTAMP
  // as the time of day in the server's zone, as LOCALTIMESTAMP gives it: on
  // Firebird 4 as on Firebird 3.
  for (const int version : {4, 3}) {
    SCOPED_TRACE(version);
    ScopedEnv server;
    std::string database = database_;
    if (version == 3) {
      server.Set("ETYKIETY_TEST_SERVER", "firebird3");
      database = TestServer::CreateDatabase("job4_expressions_on3", kFirebird3Counterparts);
    }
    const ProcessResult result = Run(Args("ETYK4_WYRAZENIA", "", database));
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::u16string> lines = OutputLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"ILE_ETYK;ILOCZYN;SUMA;BB;TERAZ;CZAS;LOKALNIE");
    const std::vector<std::u16string> entries = Entries(lines[1]);
    ASSERT_EQ(entries.size(), 7u) << ToUtf8(lines[1]);
    EXPECT_EQ(entries[0], u"1");
    EXPECT_EQ(entries[1], u"3.125");
    EXPECT_EQ(entries[2], u"3.2346");
    EXPECT_EQ(entries[3], u"");
    EXPECT_EQ(entries[5], u"");
    EXPECT_EQ(entries[4], entries[6]);
    // "dd.mm.yyyy hh:mm:ss", or the date alone at midnight.
    EXPECT_GE(entries[4].size(), 10u) << ToUtf8(entries[4]);
  }
}

TEST_F(Firebird4JobTest, AValueWithoutAFirebird3FormEndsTheJobNamingItsField) {
  const struct {
    std::string package;
    std::string message;
  } cases[] = {
      // On the first row.
      {"1",
       "IBQuery1: Field 'N38_0' holds 9223372036854775808, which is past the range of a "
       "64-bit integer"},
      {"2",
       "IBQuery1: Field 'CENA' holds -92233720368547758.09, which is past the range of a "
       "64-bit integer with 2 decimal places"},
      {"3", "IBQuery1: Field 'D34' holds NaN, which is not a number"},
      {"4", "IBQuery1: Field 'D34' holds Infinity, which is not a finite number"},
      {"5", "IBQuery1: Field 'D34' holds -1E+400, which is past the range of a double"},
      // On the second: the first one's line is not kept.
      {"0",
       "IBQuery1: Field 'N38_0' holds -170141183460469231731687303715884105727, which is "
       "past the range of a 64-bit integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.package);
    WriteFileBytes(Output(), "old");
    const ProcessResult result = Run(Args("BEZ_FORMY_P_DANE", c.package));
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, "etykiety: error: " + c.message + ".\n");
    EXPECT_EQ(ReadFileBytes(Output()), "") << "no partly written label file stays behind";
  }
}

TEST_F(Firebird4JobTest, NamesLongerThan31BytesAreWholeAndFound) {
  const ProcessResult result = Run(Args("ETYK4_NAZWY"));
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // Each of the two names that share their first 31 characters has its own
  // value, the Russian column is recoded, and the long ILOSC_... is no ILOSC.
  EXPECT_EQ(ReadFileBytes(Output()),
            LabelFile(u"ILE_ETYK;KOLUMNA_Z_NAZWA_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_ZNAKOW;"
                      u"NAZWA_KOLUMNY_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_A;"
                      u"NAZWA_KOLUMNY_DLUZSZA_NIZ_TRZYDZIESCI_JEDEN_B;"
                      u"OPIS_TOWARU_W_JEZYKU_ROSYJSKIM_DLA_ODBIORCY_ROS;"
                      u"ILOSC_SZTUK_W_OPAKOWANIU_ZBIORCZYM_DLA_ODBIORCY\r\n"
                      u"1;a;A;B;\u0410\u0431\u0432;5\r\n"));
  EXPECT_EQ(ReadFileBytes(Scratch()), "\xC0\xE1\xE2");
}

}  // namespace
