/*
 * Builds the two Firebird databases, one in SQL dialect 3 and one in dialect 1, that the query
 * tests read, by handing SQL scripts to TestServer::Isql. The first call of EnsureFixtureDatabases
 * in a process runs Build; a file lock and a marker file let separate test processes share one
 * build. The rows in the scripts are the inputs for values the tests spell out, so a changed
 * literal needs its expectation changed as well. The remaining functions form the login and the
 * database name a session attaches with.
 */
#include "tests/db/db_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/test_support.h"
#include "text/utf.h"

namespace {

// The script's opening statements. The dialect is set before the create statement because isql
// gives a new database the dialect in force at that moment. Character set NONE makes plain text
// columns keep their bytes unconverted, which the rows built with ascii_char depend on.
std::string CreateDatabase(const std::string& path, int dialect) {
  return "set sql dialect " + std::to_string(dialect) + ";\ncreate database '" +
         TestServer::Host() + ":" + path + "' user 'SYSDBA' password '" + TestServer::Password() +
         "' page_size 8192 default character set none;\n";
}

// Shared by both dialects: the roles, the user, the view that shows the role
// the server granted, and relations for navigation.
const char kCommonObjects[] = R"SQL(
create or alter user ETYK_USER password 'etyk_pw';
commit;
create role ADMINISTRATOR;
create role MAGAZYN;
grant ADMINISTRATOR to ETYK_USER;
grant MAGAZYN to ETYK_USER;
-- SYSDBA holds both roles too, so that the role it attaches with shows
-- whether the request asked for one.
grant ADMINISTRATOR to SYSDBA;
grant MAGAZYN to SYSDBA;
create view WHO_AM_I (U, R) as select current_user, current_role from rdb$database;
grant select on WHO_AM_I to public;
create table THREE_ROWS (N integer, T varchar(10));
insert into THREE_ROWS values (1, 'one');
insert into THREE_ROWS values (2, 'two');
insert into THREE_ROWS values (3, 'three');
create table EMPTY_TABLE (N integer);
grant select on THREE_ROWS to public;
commit;
)SQL";

// Row 1 of ALL_TYPES fills each column but V_ARRAY, and row 2 gives only the ID, so its other
// columns are NULL. The terminator becomes ^ around the procedures because their bodies contain
// semicolons, which would otherwise end the statement early. P_DANE_MARK leaves a row in MARKS, so
// a test can tell whether it was run. DUP_NAMES has two quoted names that differ only in letter
// case.
const char kDialect3Objects[] = R"SQL(
create table ALL_TYPES (
  ID integer not null,
  V_VARCHAR varchar(10),
  V_CHAR char(5),
  V_DOUBLE double precision,
  V_FLOAT float,
  V_SMALLINT smallint,
  V_INTEGER integer,
  V_BIGINT bigint,
  V_NUM4_2 numeric(4,2),
  V_NUM4_4 numeric(4,4),
  V_NUM9_2 numeric(9,2),
  V_NUM9_6 numeric(9,6),
  V_NUM9_9 numeric(9,9),
  V_NUM18_4 numeric(18,4),
  V_NUM18_6 numeric(18,6),
  V_TIMESTAMP timestamp,
  V_TIME time,
  V_DATE date,
  V_MEMO blob sub_type text,
  V_BLOB blob sub_type binary,
  V_BOOLEAN boolean,
  V_FSS varchar(10) character set unicode_fss,
  V_FSS_CHAR char(4) character set unicode_fss,
  V_UTF8 varchar(10) character set utf8,
  V_ARRAY integer[3]
);
insert into ALL_TYPES values (1, 'abc', 'xy', 2.5, 0.25, -7, 123456, 9000000000, 12.34, 0.1234,
  1234567.89, 123.456789, 0.123456789, 12345678901234.5678, 123456789012.345678,
  '2024-02-29 13:45:56.789', '07:08:09.5', '2024-02-29', 'memo', 'blob', true,
  'ab', 'cd', 'ef', null);
insert into ALL_TYPES (ID) values (2);

create table ROUNDING (ID integer, D double precision, B numeric(9,2), F numeric(18,6),
  T varchar(12));
insert into ROUNDING values (1, 2.5, 2.50, 2.500000, ' 12');
insert into ROUNDING values (2, 3.5, 3.50, 3.500000, '$7f');
insert into ROUNDING values (3, -2.5, -2.50, -2.500000, '12 ');
insert into ROUNDING values (4, 0.03125, 2.51, 0.000150, null);
insert into ROUNDING values (5, 0.09375, -3.50, 0.000050, '-0x10');

-- Each column's last values inside the ten-thousandths of a currency, and
-- one past them; NUMERIC(18,4) holds ten-thousandths already.
create table SCALE_LIMITS (ID integer, I bigint, N1 numeric(18,1), N4 numeric(18,4));
insert into SCALE_LIMITS values (1, 922337203685477, 922337203685477.5,
  922337203685477.5807);
insert into SCALE_LIMITS values (2, -922337203685477, -922337203685477.5,
  -922337203685477.5808);
insert into SCALE_LIMITS values (3, 922337203685478, 922337203685477.6, 0);
insert into SCALE_LIMITS values (4, -922337203685478, -922337203685477.6, 0);

create table DATES (ID integer, TS timestamp, D date);
insert into DATES values (1, '1899-12-29 06:00:00', '1899-12-29');
insert into DATES values (2, '1899-12-30 12:00:00', '1899-12-30');
insert into DATES values (3, '0001-01-01 00:00:00', '0001-01-01');
insert into DATES values (4, '9999-12-31 23:59:59.999', '9999-12-31');

create table TEXTS (ID integer, T varchar(20), C char(6), FULL_CHAR char(3));
insert into TEXTS values (1, 'Z' || ascii_char(179) || 'oty', 'a' || ascii_char(185), 'a b');
insert into TEXTS values (2, '', '', '   ');

-- 'éé' and 'é' in UNICODE_FSS, 'あ' and 'ああ' in SJIS_0208
create table MULTI_BYTE_TEXTS (ID integer, FSS_CHAR char(2) character set unicode_fss,
  FSS_VARCHAR varchar(2) character set unicode_fss, SJIS_CHAR char(2) character set sjis_0208,
  SJIS_VARCHAR varchar(2) character set sjis_0208);
insert into MULTI_BYTE_TEXTS values (1, _utf8 x'C3A9C3A9', _utf8 x'C3A9C3A9', _sjis_0208 x'82A0',
  _sjis_0208 x'82A082A0');
insert into MULTI_BYTE_TEXTS values (2, _utf8 x'C3A9', _utf8 x'C3A9', _sjis_0208 x'82A082A0',
  _sjis_0208 x'82A0');

create view DUP_NAMES ("a", "A", B) as select 1, 2, 3 from rdb$database;
create table MARKS (TAG integer);
grant all on MARKS to public;

set term ^;
create procedure P_DANE_ECHO (NR_PACZKI integer = -1, DRUGI integer = -2)
  returns (NR integer, X integer, ILE_ETYK integer)
as begin NR = NR_PACZKI; X = DRUGI; ILE_ETYK = 1; suspend; end^
create procedure XP_DANE_ECHO (NR_PACZKI integer, DRUGI integer) returns (NR integer, X integer)
as begin NR = NR_PACZKI; X = DRUGI; suspend; end^
create procedure ECHO_P_DANE (NR_PACZKI integer, DRUGI integer) returns (NR integer, X integer)
as begin NR = NR_PACZKI; X = DRUGI; suspend; end^
create procedure P_DANE_MANY (NR_PACZKI integer, DRUGI integer)
  returns (N integer, TXT varchar(40))
as declare i integer = 0;
begin
  while (i < NR_PACZKI) do begin i = i + 1; N = i; TXT = 'row ' || i; suspend; end
end^
create procedure P_DANE_MARK (NR_PACZKI integer, DRUGI integer) returns (DONE integer)
as begin insert into MARKS values (:NR_PACZKI); DONE = 1; suspend; end^
set term ;^
grant execute on procedure P_DANE_ECHO to public;
grant execute on procedure P_DANE_MARK to public;
commit;
)SQL";

// In dialect 1 a DATE carries a time of day too, hence the literal with 10:11:12, and a NUMERIC of
// more than nine digits is stored as a double, hence NUMERIC(15,2).
const char kDialect1Objects[] = R"SQL(
create table OLD_TYPES (V_DATE date, V_NUM15_2 numeric(15,2), V_NUM9_6 numeric(9,6),
  V_NUM9_2 numeric(9,2), V_INT integer);
insert into OLD_TYPES values ('2024-02-29 10:11:12', 1234.25, 1.5, 12.34, 42);
commit;
)SQL";

// Returns the paths even when the lock cannot be taken: the failure is recorded in the running
// test and the caller still gets a value.
FixtureDatabases Build() {
  const std::string dir = TestServer::Dir();
  FixtureDatabases paths{dir + "/db_fixture_d3.fdb", dir + "/db_fixture_d1.fdb"};
  const std::string lock_path = dir + "/db_fixture.lock";
  const std::string done_path = dir + "/db_fixture.done";
  // The lock file is created when missing and stays in place afterwards, so that processes
  // starting later lock the same file.
  const int lock = open(lock_path.c_str(), O_CREAT | O_RDWR, 0644);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) {
    ADD_FAILURE() << "cannot lock " << lock_path;
    return paths;
  }
  // Tested only while the lock is held. A process that waited in flock during another's build
  // finds the marker here and skips its own.
  if (!FileExists(done_path)) {
    // Each script creates its database first, then the common objects, then those of its dialect.
    // The common part commits before the dialect's part starts.
    TestServer::Isql(CreateDatabase(paths.dialect3, 3) + kCommonObjects + kDialect3Objects);
    TestServer::Isql(CreateDatabase(paths.dialect1, 1) + kCommonObjects + kDialect1Objects);
    // The marker comes last and only with no failure recorded, so a half-built pair is not taken
    // for a finished one by the next process.
    if (!::testing::Test::HasFailure()) WriteFileBytes(done_path, "done\n");
  }
  // Released only after the marker is written; earlier, a waiting process could find no marker and
  // start a second build.
  flock(lock, LOCK_UN);
  close(lock);
  return paths;
}

}  // namespace

// The static local runs Build once per process, even with several threads calling, and the
// returned reference stays valid until the program's static objects are destroyed.
const FixtureDatabases& EnsureFixtureDatabases() {
  static const FixtureDatabases paths = Build();
  return paths;
}

// The empty last value is the role. It matters because the script grants SYSDBA both roles, so a
// role showing up in WHO_AM_I would have been asked for.
AttachRequest Sysdba() { return {u"SYSDBA", FromUtf8(TestServer::Password()), u""}; }

// The same "host:path" form that CreateDatabase writes into its script, so a session attaches to
// the very database that was built.
std::u16string DatabaseName(const std::string& path) {
  return FromUtf8(TestServer::Host() + ":" + path);
}
