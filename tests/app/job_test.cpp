// The whole job: the built etykiety run as a process against the private
// server, in the console form, checking the label file byte for byte. The
// same tables judge the Linux program and the Windows ones under wine
// (program_under_test.h); a row that cannot hold on Windows says why.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/app/program_under_test.h"
#include "tests/app/run_etykiety.h"
#include "tests/test_support.h"
#include "text/code_page.h"
#include "text/utf.h"

namespace {

using namespace std::string_literals;

// Label rows with every field data type. Texts are stored as bytes in NONE
// columns: Polish ones as Windows-1250, Russian ones as Windows-1251.
const char kLabelRelation[] =
    "CREATE TABLE ETYK (\n"
    "  NAZWA VARCHAR(20), \"opis\" VARCHAR(20), KOD CHAR(5), ILOSC INTEGER, ILE_ETYK INTEGER,\n"
    "  MALA SMALLINT, CENA NUMERIC(9,2), WAGA DOUBLE PRECISION, DUZA NUMERIC(18,6),\n"
    "  WIELKA BIGINT, DATA_PROD DATE, GODZ TIME, WYDRUK TIMESTAMP, UWAGI BLOB SUB_TYPE 1,\n"
    "  OBRAZ BLOB SUB_TYPE 0, AKTYWNY BOOLEAN, NAZWA_ROS VARCHAR(20), \"sklad_1r\" VARCHAR(20));\n"
    "COMMIT;\n"
    "INSERT INTO ETYK (ILE_ETYK) VALUES (1);\n"
    "INSERT INTO ETYK VALUES ('\xAF\xF3\xB3w;b', 'a' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'b',\n"
    "  'AB', 99, 3, -7, 12.50, 0.03125, 1.5, 9, '2024-03-15', '08:00:00',\n"
    "  '2024-03-15 08:05:09.750', 'uwagi', 'obraz', TRUE, '\xC0\xE1\xE2', '\xC0');\n"
    "INSERT INTO ETYK (NAZWA, ILE_ETYK, NAZWA_ROS) VALUES ('zero', 0, '\xC1');\n"
    "INSERT INTO ETYK (NAZWA, ILE_ETYK, NAZWA_ROS) VALUES ('minus', -1, '\xC1');\n"
    "INSERT INTO ETYK (NAZWA, ILE_ETYK, NAZWA_ROS) VALUES ('null', NULL, '\xC1');\n"
    "CREATE TABLE PUSTA (NAZWA VARCHAR(10), ILOSC INTEGER, ILE_ETYK INTEGER);\n"
    // More than one write of first copy, then a row whose label count is no number.
    "CREATE TABLE DLUGA_ZLA (NAZWA VARCHAR(40), ILE_ETYK VARCHAR(10));\n"
    "SET TERM ^ ;\n"
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
    "  WHILE (I < 3000) DO BEGIN\n"
    "    INSERT INTO DLUGA_ZLA VALUES ('wiersz ' || :I || ' .........................', '1');\n"
    "    I = I + 1;\n"
    "  END\n"
    "  INSERT INTO DLUGA_ZLA VALUES ('ostatni', 'x');\n"
    "END^\n"
    "SET TERM ; ^\n"
    // NR_PACZKI rows with a recoded text (bytes C0 and the row's number), then
    // one whose label count is no number.
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE ZLA_P_DANE (NR_PACZKI INTEGER, TRYB INTEGER)\n"
    "RETURNS (NAZWA_ROS VARCHAR(10), ILE_ETYK VARCHAR(10)) AS\n"
    "DECLARE I INTEGER = 0; BEGIN\n"
    "  WHILE (I < NR_PACZKI) DO BEGIN\n"
    "    I = I + 1; NAZWA_ROS = ASCII_CHAR(192) || I; ILE_ETYK = '1'; SUSPEND;\n"
    "  END\n"
    "  NAZWA_ROS = 'z'; ILE_ETYK = 'x'; SUSPEND;\n"
    "END^\n"
    "SET TERM ; ^\n"
    // Amounts whose double lies just off a half ten-thousandth, and the ends
    // of the range; then one per package number past it. Each double made by
    // one exact IEEE operation: the server's reading of a decimal literal can
    // miss the nearest double.
    "CREATE TABLE KWOTY (ILE_ETYK INTEGER, WAGA DOUBLE PRECISION);\n"
    "INSERT INTO KWOTY VALUES (1, 12345E0 / 100000E0);\n"
    "INSERT INTO KWOTY VALUES (1, 5E0 / 100000E0);\n"
    "INSERT INTO KWOTY VALUES (1, -5E0 / 100000E0);\n"
    "INSERT INTO KWOTY VALUES (1, 12345675E0 / 100000E0);\n"
    "INSERT INTO KWOTY VALUES (1, 3E0 / 32E0);\n"
    "INSERT INTO KWOTY VALUES (1, 922337203685477E0 + 0.5E0);\n"
    "INSERT INTO KWOTY VALUES (1, -922337203685477E0 - 0.5E0);\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE ZA_DUZE_P_DANE (NR_PACZKI INTEGER, TRYB INTEGER)\n"
    "RETURNS (ILE_ETYK DOUBLE PRECISION, WAGA DOUBLE PRECISION, CENA NUMERIC(18,1)) AS\n"
    "BEGIN ILE_ETYK = 1;\n"
    "  IF (NR_PACZKI = 1) THEN WAGA = -922337203685477E0 - 0.625E0;\n"
    "  IF (NR_PACZKI = 2) THEN WAGA = 922337203685477E0 + 0.625E0;\n"
    "  IF (NR_PACZKI = 3) THEN WAGA = 1E300;\n"
    "  IF (NR_PACZKI = 4) THEN ILE_ETYK = 1E19;\n"
    "  IF (NR_PACZKI = 5) THEN CENA = 922337203685477.6;\n"
    "  SUSPEND; END^\n"
    "SET TERM ; ^\n"
    "CREATE TABLE BEZ_ETYK (NAZWA VARCHAR(10), NAZWA_ROS VARCHAR(10));\n"
    "INSERT INTO BEZ_ETYK VALUES ('a', 'b');\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE ETYK_P_DANE (NR_PACZKI INTEGER, TRYB INTEGER)\n"
    "RETURNS (NR INTEGER, TRYB_OUT INTEGER, ILE_ETYK INTEGER) AS\n"
    "BEGIN NR = NR_PACZKI; TRYB_OUT = TRYB; ILE_ETYK = 1; SUSPEND; END^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

const std::u16string kLabelHeader =
    u"NAZWA;OPIS;KOD;ILE_ETYK;MALA;CENA;WAGA;DUZA;WIELKA;DATA_PROD;GODZ;WYDRUK;UWAGI;OBRAZ;"
    u"AKTYWNY;NAZWA_ROS;SKLAD_1R";

// The lines of ETYK's label file, each with its CR LF.
const std::u16string kLabelLines =
    kLabelHeader + u"\r\n" +
    u";;;1;0;0;0;;;    .  .  ;;30.12.1899;;;;;\r\n"
    u"\u017b\u00f3\u0142w b;a\r\nb;AB   ;3;-7;12.5;0.0312;;;2024.03.15;;15.03.2024 08:05:09;"
    u";;;\u0410\u0431\u0432;\u0154\r\n";

class JobTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    database_ = TestServer::CreateDatabase("job3", kLabelRelation);
    dialect1_ =
        TestServer::CreateDatabase("job1",
                                   "CREATE TABLE STARA (D DATE, ILE_ETYK INTEGER);\n"
                                   "INSERT INTO STARA VALUES ('15-MAR-2024 08:05:09', 1);\n"
                                   "INSERT INTO STARA VALUES ('16-MAR-2024', 1);\nCOMMIT;\n",
                                   1);
  }

  // Runs etykiety with the given arguments after the program name.
  ProcessResult Run(const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env = {},
                    const std::vector<std::string>& prefix = {}) const {
    return program_.Run(args, env, dir_.Path(), prefix);
  }

  std::vector<std::string> Args(const std::string& code, const std::string& package = "") const {
    return {code,
            database_,
            TestServer::Host(),
            "SYSDBA",
            TestServer::Password(),
            program_.Path(Scratch()),
            program_.Path(Output()),
            package};
  }

  // The message of a file that cannot be created, as the error box shows it.
  std::string CannotCreate(const std::string& path, FileFault fault) const {
    return "Cannot create file \"" + program_.Path(path) + "\". " + program_.Text(fault);
  }

  std::string Scratch() const { return dir_.File("scratch.txt"); }
  std::string Output() const { return dir_.File("out.csv"); }
  static std::string LabelFile(const std::u16string& text) { return "\xFF\xFE" + Utf16Le(text); }

  static std::string database_;
  static std::string dialect1_;
  const ProgramUnderTest& program_ = ProgramForThisRun();
  TempDir dir_;
};

std::string JobTest::database_;
std::string JobTest::dialect1_;

TEST_F(JobTest, WritesTheLabelFileOfARelation) {
  const ProcessResult result = Run(Args("ETYK"));
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadFileBytes(Output()), LabelFile(kLabelLines));
  // The scratch file holds the last recoded value's bytes.
  EXPECT_EQ(ReadFileBytes(Scratch()), "\xC0\xE1\xE2");
}

TEST_F(JobTest, EmptyResultProcedureFormAndDialectOneDates) {
  {
    const ProcessResult result = Run(Args("PUSTA"));
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(Output()), LabelFile(u"NAZWA;ILE_ETYK\r\n"));
    EXPECT_FALSE(FileExists(Scratch()));
  }
  {
    // The relation name in another letter case is resolved by the server; the
    // package number is then not read at all.
    const ProcessResult result = Run(Args("etyk_p_dane", "not a number"));
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find("Input parameter mismatch for procedure ETYK_P_DANE"),
              std::string::npos)
        << "lower-case p_dane is the relation form: " << result.err;
  }
  {
    const ProcessResult result = Run(Args("ETYK_P_DANE", " 42"));
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(Output()), LabelFile(u"NR;TRYB_OUT;ILE_ETYK\r\n42;0;1\r\n"));
  }
  {
    std::vector<std::string> args = Args("STARA");
    args[1] = dialect1_;
    const ProcessResult result = Run(args);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(Output()),
              LabelFile(u"D;ILE_ETYK\r\n15.03.2024 08:05:09;1\r\n16.03.2024;1\r\n"));
  }
}

// A floating amount is its exact value rounded once to ten-thousandths, half
// to even (written, as every number, in at most 15 significant digits); one
// past the 64 bits of that count ends the job naming it.
TEST_F(JobTest, AmountsAreRoundedFromTheirExactValueAndOnePastTheRangeEndsTheJob) {
  {
    const ProcessResult result = Run(Args("KWOTY"));
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(Output()),
              LabelFile(u"ILE_ETYK;WAGA\r\n1;0.1235\r\n1;0.0001\r\n1;-0.0001\r\n1;123.4567\r\n"
                        u"1;0.0938\r\n1;922337203685478\r\n1;-922337203685478\r\n"));
  }
  const std::string kCurrencyRange =
      ", which is past the range of a 64-bit integer with 4 decimal places";
  const struct {
    std::string package;
    std::string message;
  } cases[] = {
      {"1", "IBQuery1: Field 'WAGA' holds -922337203685477.6" + kCurrencyRange},
      {"2", "IBQuery1: Field 'WAGA' holds 922337203685477.6" + kCurrencyRange},
      {"3", "IBQuery1: Field 'WAGA' holds 1e+300" + kCurrencyRange},
      {"4", "IBQuery1: Field 'ILE_ETYK' holds 1e+19, which is past the range of a 64-bit integer"},
      {"5", "IBQuery1: Field 'CENA' holds 922337203685477.6" + kCurrencyRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.package);
    WriteFileBytes(Output(), "old");
    const ProcessResult result = Run(Args("ZA_DUZE_P_DANE", c.package));
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, "etykiety: error: " + c.message + ".\n");
    EXPECT_EQ(ReadFileBytes(Output()), "") << "no partly written label file stays behind";
  }
}

TEST_F(JobTest, RefusedAttachShowsTwoMessagesAndTouchesNoFile) {
  WriteFileBytes(Output(), "old");
  std::vector<std::string> args = Args("ETYK");
  args[4] = "wrong";
  const ProcessResult result = Run(args);
  EXPECT_EQ(result.exit_status, 2);
  const std::string name = TestServer::Host() + ":" + database_;
  EXPECT_EQ(result.err,
            "etykiety: Your user name and password are not defined. Ask your database "
            "administrator to set up a Firebird login\n"
            "etykiety: Brak dost\xc4\x99pu do bazy " +
                name + "\n");
  EXPECT_EQ(ReadFileBytes(Output()), "old");
}

TEST_F(JobTest, FailuresBeforeTheExportLeaveTheDestinationUntouched) {
  const struct {
    std::string code;
    std::string package;
    std::string message;  // what the error box shows, period included
  } cases[] = {
      {"NIE_MA", "",
       "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNIE_MA\n"
       "At line 1, column 15."},
      {"ETYK_P_DANE", "12 ", "''12 '' is not a valid integer value."},
      {"ETYK_P_DANE", "", "'''' is not a valid integer value."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code + " / " + c.package);
    WriteFileBytes(Output(), "old");
    const ProcessResult result = Run(Args(c.code, c.package));
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, "etykiety: error: " + c.message + "\n");
    EXPECT_EQ(ReadFileBytes(Output()), "old");
  }
  for (const std::string code : {"ETYK;DROP", "ETYK X", "\"ETYK\"", "ETYK(1)", "1ETYK", "ETYK--"}) {
    SCOPED_TRACE(code);
    WriteFileBytes(Output(), "old");
    const ProcessResult result = Run(Args(code));
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err.rfind("etykiety: error: ", 0), 0u) << result.err;
    EXPECT_EQ(ReadFileBytes(Output()), "old");
  }
}

TEST_F(JobTest, FileFailuresEndTheJobWithAnEmptyOrNoLabelFile) {
  {
    SCOPED_TRACE("destination in a missing folder");
    std::vector<std::string> args = Args("ETYK");
    args[6] = program_.Path(dir_.File("missing/out.csv"));
    const ProcessResult result = Run(args);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err,
              "etykiety: error: " +
                  CannotCreate(dir_.File("missing/out.csv"), FileFault::kMissingFolder) + "\n");
    EXPECT_FALSE(FileExists(dir_.File("missing")));
  }
  {
    SCOPED_TRACE("unwritable scratch file with a recoded column");
    WriteFileBytes(Output(), "old");
    std::vector<std::string> args = Args("ETYK");
    args[5] = program_.Path(dir_.File("missing/scratch.txt"));
    const ProcessResult result = Run(args);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err,
              "etykiety: error: " +
                  CannotCreate(dir_.File("missing/scratch.txt"), FileFault::kMissingFolder) + "\n");
    EXPECT_TRUE(FileExists(Output()));
    EXPECT_EQ(ReadFileBytes(Output()), "") << "no partly written label file stays behind";
  }
}

TEST_F(JobTest, RowsWithoutIleEtykEndTheJobWithAnEmptyLabelFile) {
  WriteFileBytes(Output(), "old");
  const ProcessResult result = Run(Args("BEZ_ETYK"));
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err, "etykiety: error: IBQuery1: Field 'ILE_ETYK' not found.\n");
  EXPECT_EQ(ReadFileBytes(Output()), "");
  EXPECT_FALSE(FileExists(Scratch())) << "no row came as far as its recoded column";
}

// The recoded texts of the rows read before a failure still go through the
// scratch file: it holds the last one's bytes (what it held, when none came),
// and the label file is empty.
TEST_F(JobTest, AFailedExportLeavesTheLastRecodedTextReadInTheScratchFile) {
  for (const std::string good_rows : {"0", "3", "19"}) {
    SCOPED_TRACE(good_rows + " rows before the failing one");
    WriteFileBytes(Scratch(), "old");
    WriteFileBytes(Output(), "old");
    const ProcessResult result = Run(Args("ZLA_P_DANE", good_rows));
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, "etykiety: error: ''x'' is not a valid integer value.\n");
    EXPECT_EQ(ReadFileBytes(Scratch()), good_rows == "0" ? "old" : "\xC0" + good_rows);
    EXPECT_EQ(ReadFileBytes(Output()), "");
  }
}

TEST_F(JobTest, DestinationAndScratchFaultsKeepWhatWasThere) {
  const std::string missing = dir_.File("missing");
  ASSERT_EQ(symlink((missing + "/out.csv").c_str(), dir_.File("link.csv").c_str()), 0);
  ASSERT_EQ(symlink((missing + "/scratch.txt").c_str(), dir_.File("link.txt").c_str()), 0);
  for (const char* name : {"read-only.csv", "read-only.txt"}) {
    WriteFileBytes(dir_.File(name), "old");
    ASSERT_EQ(chmod(dir_.File(name).c_str(), 0444), 0);
  }
  const std::string long_name = dir_.File(std::string(256, 'n') + ".csv");
  constexpr char kFullDevice[] = "a device that is always full is Linux's /dev/full";
  constexpr char kLink[] = "a symbolic link is Linux's";
  // Wine's server opens the files, with its own rights: root's write a
  // read-only file.
  const char* read_only =
      geteuid() == 0 ? "under wine as root, wine's server writes a read-only file" : nullptr;
  const struct {
    std::string dest, scratch;
    std::string shown;
    const char* not_on_windows;  // why the row cannot hold there
  } cases[] = {
      // The destination fails: whatever stood there stays.
      {"/dev/full", Scratch(), "Stream write error.", kFullDevice},
      {dir_.File("link.csv"), Scratch(),
       CannotCreate(dir_.File("link.csv"), FileFault::kMissingFolder), kLink},
      {dir_.File("read-only.csv"), Scratch(),
       CannotCreate(dir_.File("read-only.csv"), FileFault::kPermissionDenied), read_only},
      {long_name, Scratch(), CannotCreate(long_name, FileFault::kNameTooLong), nullptr},
      // The scratch file fails with a recoded column: the label file is emptied.
      {Output(), "/dev/full", "Stream write error.", kFullDevice},
      {Output(), dir_.File("link.txt"),
       CannotCreate(dir_.File("link.txt"), FileFault::kMissingFolder), kLink},
      {Output(), dir_.File("read-only.txt"),
       CannotCreate(dir_.File("read-only.txt"), FileFault::kPermissionDenied), read_only},
      // A scratch device that keeps nothing: no recoded text is made of what
      // it gives back.
      {Output(), program_.IsWindows() ? "NUL" : "/dev/null", "Stream read error.", nullptr},
  };
  for (const auto& c : cases) {
    if (program_.IsWindows() && c.not_on_windows != nullptr) continue;
    SCOPED_TRACE(c.dest.substr(0, 60) + " / " + c.scratch);
    WriteFileBytes(Output(), "old");
    std::vector<std::string> args = Args("ETYK");
    args[5] = program_.Path(c.scratch);
    args[6] = program_.Path(c.dest);
    const ProcessResult result = Run(args, {}, WithFilePermissionsEnforced());
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, "etykiety: error: " + c.shown + "\n");
    // out.csv held "old": emptied when the job had made it the label file.
    EXPECT_EQ(ReadFileBytes(Output()), c.dest == Output() ? "" : "old");
  }
  EXPECT_FALSE(FileExists(missing)) << "nothing is created behind a dangling link";
  EXPECT_EQ(ReadFileBytes(dir_.File("read-only.csv")), "old");
  EXPECT_EQ(ReadFileBytes(dir_.File("read-only.txt")), "old");
}

// The run holds its label file while it writes it: a scratch path that names
// it is not waited for (10 s), it fails the job at once, in about the time of
// a run whose scratch folder is missing.
TEST_F(JobTest, AScratchPathNamingTheLabelFileFailsAtOnce) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::string> args = Args("ETYK");
  args[5] = program_.Path(dir_.File("missing/scratch.txt"));
  auto start = Clock::now();
  EXPECT_EQ(Run(args).exit_status, 2);
  const auto failing_run = Clock::now() - start;

  args[5] = program_.Path(Output());
  start = Clock::now();
  const ProcessResult result = Run(args);
  const auto took = Clock::now() - start;
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err, "etykiety: error: " + CannotCreate(Output(), FileFault::kInUse) + "\n");
  EXPECT_EQ(ReadFileBytes(Output()), "");
  EXPECT_LT(took, failing_run + std::chrono::seconds(5)) << "the run waited for its own label file";
}

TEST_F(JobTest, NonAsciiLongAndNonUtf8PathsAreUsedAsGiven) {
  std::string long_folder = dir_.Path();
  for (int i = 0; i < 19; ++i) long_folder += "/" + std::string(200, 'k');
  const struct {
    std::string folder, dest, scratch;
    const char* not_on_windows;  // why the row cannot hold there
  } cases[] = {
      // "zażółć ёлка 😀" / "wyjście ж.csv", "скретч.txt" in UTF-8.
      {dir_.File("za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 \xd1\x91\xd0\xbb\xd0\xba\xd0\xb0 "
                 "\xf0\x9f\x98\x80"),
       "wyj\xc5\x9b\x63ie \xd0\xb6.csv", "\xd1\x81\xd0\xba\xd1\x80\xd0\xb5\xd1\x82\xd1\x87.txt",
       nullptr},
      // About 3.9 KB, near the system's limit for a whole path.
      {long_folder, "out.csv", "scratch.txt",
       "Windows takes a path past MAX_PATH only from a program that declares itself long-path "
       "aware, which this one does not (wine takes it from any)"},
      // Windows-1250 bytes, which are no UTF-8: the files get exactly these names.
      {dir_.File("b\xb3\xea"
                 "dny"),
       "wyj\x9c\x63ie.csv", "scratch\xb3.txt",
       "a Windows file name is UTF-16, never bytes outside UTF-8"},
  };
  for (const auto& c : cases) {
    if (program_.IsWindows() && c.not_on_windows != nullptr) continue;
    SCOPED_TRACE(c.folder.substr(0, 80));
    std::filesystem::create_directories(c.folder);
    const std::string scratch = c.folder + "/" + c.scratch;
    const std::string dest = c.folder + "/" + c.dest;
    std::vector<std::string> args = Args("ETYK");
    args[5] = program_.Path(scratch);
    args[6] = program_.Path(dest);
    const ProcessResult result = Run(args);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFileBytes(dest), LabelFile(kLabelLines));
    EXPECT_EQ(ReadFileBytes(scratch), "\xC0\xE1\xE2");
    const auto entries = std::distance(std::filesystem::directory_iterator(c.folder),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 2) << "no file under another name";
  }
}

TEST_F(JobTest, AnEmptyDestinationSendsTheFirstCopyToStandardOutput) {
  const std::string cannot_create_empty = "etykiety: error: Cannot create file \"\". " +
                                          program_.Text(FileFault::kMissingFolder) + "\n";
  std::vector<std::string> args = Args("ETYK");
  args.resize(6);  // a host but fewer than seven arguments
  {
    SCOPED_TRACE("standard output a pipe");
    const ProcessResult result = Run(args);
    EXPECT_EQ(result.exit_status, 2);
    // The first copy in the ANSI code page, CR LF after every line; the save
    // then fails on the empty path.
    EXPECT_EQ(result.out, CodePage::ForNumber(1250).Encode(kLabelLines));
    EXPECT_EQ(result.err, cannot_create_empty);
    EXPECT_EQ(ReadFileBytes(Scratch()), "\xC0\xE1\xE2") << "the export went through";
  }
  {
    SCOPED_TRACE("a failed export: nothing on standard output");
    std::vector<std::string> failing = args;
    failing[5] = program_.Path(dir_.File("missing/scratch.txt"));
    const ProcessResult recoding = Run(failing);
    EXPECT_EQ(recoding.exit_status, 2);
    EXPECT_EQ(recoding.out, "");
    EXPECT_EQ(recoding.err,
              "etykiety: error: " +
                  CannotCreate(dir_.File("missing/scratch.txt"), FileFault::kMissingFolder) + "\n");
    // Past the first copy's first write (64 KiB) before the failing row.
    failing = args;
    failing[0] = "DLUGA_ZLA";
    const ProcessResult late = Run(failing);
    EXPECT_EQ(late.exit_status, 2);
    EXPECT_EQ(late.out.size(), 0u);
    EXPECT_EQ(late.err, "etykiety: error: ''x'' is not a valid integer value.\n");
  }
  std::filesystem::remove(Scratch());
  // Not on Windows: a closed descriptor 1 is Linux's; wine gives the program a
  // standard output all the same, whose writes fail.
  if (!program_.IsWindows()) {
    SCOPED_TRACE("no standard output: the export fails at its start");
    const ProcessResult result = Run(args, {}, {"/bin/sh", "-c", "exec \"$0\" \"$@\" >&-"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, cannot_create_empty);
    EXPECT_FALSE(FileExists(Scratch()));
  }
  {
    SCOPED_TRACE("standard output a pipe whose reader has gone");
    const ProcessResult result = program_.RunIntoBrokenPipe(args, dir_.Path());
    EXPECT_EQ(result.exit_status, 2) << "not ended by SIGPIPE";
    EXPECT_EQ(result.err, "etykiety: error: Stream write error.\n");
  }
}

TEST_F(JobTest, AUserNameOver31BytesIsRefusedBeforeAttaching) {
  // Nothing listens on port 1: a name that reached the attach would get the
  // network error instead of the limit.
  const std::string host = "127.0.0.1/1";
  for (const size_t length : {size_t{31}, size_t{32}}) {
    SCOPED_TRACE(length);
    WriteFileBytes(Output(), "old");
    std::vector<std::string> args = Args("ETYK");
    args[2] = host;
    args[3] = std::string(length, 'u');
    const ProcessResult result = Run(args);
    EXPECT_EQ(result.exit_status, 2);
    const std::string second =
        "etykiety: Brak dost\xc4\x99pu do bazy " + host + ":" + database_ + "\n";
    if (length == 31) {
      EXPECT_EQ(result.err.rfind("etykiety: Unable to complete network request", 0), 0u)
          << result.err;
    } else {
      EXPECT_EQ(result.err,
                "etykiety: The value of user_name is 32 bytes long; a Firebird user name holds "
                "at most 31 bytes\n" +
                    second);
    }
    EXPECT_NE(result.err.find(second), std::string::npos);
    EXPECT_EQ(ReadFileBytes(Output()), "old");
  }
}

TEST_F(JobTest, FallbackProfileAndMissingClientLibrary) {
  {
    // No arguments: the fallback host and password from the settings, SYSDBA and
    // the fixed database path, which this server does not have.
    const ProcessResult result = Run({}, {{"ETYKIETY_FALLBACK_HOST", TestServer::Host()},
                                          {"ETYKIETY_FALLBACK_PASSWORD", TestServer::Password()}});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find("\netykiety: Brak dost\xc4\x99pu do bazy " + TestServer::Host() +
                              ":d:\\siec\\bazy\\a\\pondo\\test.gdb\n"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(FileExists(dir_.File("d:\\ETYKIETAx.CSV")));
  }
  {
    const ProcessResult result =
        Run(Args("ETYK"), {{"ETYKIETY_CLIENT_LIBRARY", "/nonexistent/libfbclient.so"}});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err,
              "etykiety: error: InterBase library /nonexistent/libfbclient.so not found in the "
              "path. Please install InterBase to use this functionality\n");
    EXPECT_FALSE(FileExists(Output()));
  }
}

}  // namespace
