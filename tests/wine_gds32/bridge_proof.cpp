// A Windows program that loads gds32.dll as the Windows build of etykiety does
// (LoadLibraryW, then GetProcAddress for each entry point) and runs a short
// session through it against the private test server: a refused attach and its
// texts, the database info, a table created and read back through input and
// output XSQLDAs with every decoder, a query cancelled from a second thread,
// and the detach. It prints each check that fails and exits 0 only when all hold.
//
//   bridge_proof session DATABASE   attaches to the (empty) DATABASE on
//                                   ETYKIETY_TEST_HOST with ETYKIETY_TEST_PASSWORD
//   bridge_proof unloadable         gds32.dll must refuse to load (no Unix part)

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "tests/wine_gds32/forwarded_calls.h"

namespace {

// Binds the entry points of gds32.dll by name and drives a fixed session through them, comparing
// results with known values. The GDS32_FORWARDED_CALLS list generates both this table's fields and
// the code in Session that fills them, so the two stay in step. Session must fill the table before
// any helper calls through it; then one database handle passes through the steps in order, and
// ReadRows depends on the rows CreateRows committed. Checks go through Expect, which counts and
// carries on, and the failure count decides the exit code.
struct ClientFunctions {
#define PROOF_DECLARE_ENTRY(name) decltype(&::name) name = nullptr;
  GDS32_FORWARDED_CALLS(PROOF_DECLARE_ENTRY)
#undef PROOF_DECLARE_ENTRY
};

ClientFunctions client;
// Plain ints are enough: the cancelling thread never calls Expect.
int checks = 0;
int failures = 0;

// A failed check does not stop the run; a caller that cannot go on must return by itself. The text
// in `what` is built even when the check holds.
void Expect(bool holds, const std::string& what) {
  ++checks;
  if (!holds) {
    ++failures;
    std::printf("FAILED: %s\n", what.c_str());
  }
}

// Each fb_interpret call writes one message and moves `next` on to the following one, returning 0
// when none is left. The messages are joined with line breaks.
std::string Interpret(const ISC_STATUS* status) {
  std::string text;
  char buffer[20480];
  const ISC_STATUS* next = status;
  while (client.fb_interpret(buffer, sizeof buffer, &next) > 0) {
    if (!text.empty()) text += '\n';
    text += buffer;
  }
  return text;
}

// The first element is 1 after a success too, with 0 behind it, so the second one decides. A
// vector that holds only warnings also has 0 there and does not count as failed.
bool Failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

// Expects a call to have succeeded; says which and why when it did not.
bool Succeeded(const ISC_STATUS* status, const char* call) {
  bool ok = !Failed(status);
  Expect(ok, std::string(call) + ": " + (ok ? "" : Interpret(status)));
  return ok;
}

// An unset variable gives an empty string, since a std::string must not be built from null.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A command-line argument in the ANSI code page, as the client takes paths.
std::string NarrowArgument(const wchar_t* argument) {
  // With -1 as the input length the result counts the closing NUL: "C:\a" gives 5, and the resize
  // below cuts it back to 4. A failed conversion gives 0; the buffer then still has one character
  // to cut, and the result is empty.
  const int length = WideCharToMultiByte(CP_ACP, 0, argument, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, argument, -1, text.data(), length, nullptr, nullptr);
  text.resize(text.size() - 1);
  return text;
}

std::string AttachParameters(const std::string& password) {
  // One version byte, then a tag, a length byte and the value for each entry. "SYSDBA" takes 1 + 1
  // + 6 = 8 bytes and "not-the-password" 18, so the block for the refused attach is 27 bytes long.
  // The single length byte limits a value to 255 characters.
  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  for (auto [tag, value] : {std::pair<int, std::string>{isc_dpb_user_name, "SYSDBA"},
                            std::pair<int, std::string>{isc_dpb_password, password}}) {
    dpb += static_cast<char>(tag);
    dpb += static_cast<char>(value.size());
    dpb += value;
  }
  return dpb;
}

// An item in a reply is a code byte, a two-byte length and the value, both numbers with the low
// byte first. A page size sent as the length 04 00 and the value 00 40 00 00 reads as 0x4000, that
// is 16384.
ISC_LONG InfoValue(const char* item) {
  return client.isc_vax_integer(item + 3, static_cast<short>(client.isc_vax_integer(item + 1, 2)));
}

// isc_start_multiple's element as a Windows caller writes it: long is 32 bits
// there, like the int of the Linux client's own declaration.
struct TransactionElement {
  isc_db_handle* database;
  long parameters_length;
  const char* parameters;
};

isc_tr_handle StartTransaction(isc_db_handle* database) {
  // Read and write access, a snapshot of the data, and waiting for locks instead of failing at
  // once. The array has no closing NUL, so its length of 4 travels in the element.
  static const char kParameters[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency,
                                     isc_tpb_wait};
  ISC_STATUS_ARRAY status{};
  isc_tr_handle transaction = 0;
  TransactionElement element{database, sizeof kParameters, kParameters};
  client.isc_start_multiple(status, &transaction, 1, &element);
  Succeeded(status, "isc_start_multiple");
  return transaction;
}

// True only when the prepare, the execute and the drop all succeed.
bool PrepareAndExecute(isc_db_handle* database, isc_tr_handle* transaction, const char* sql) {
  ISC_STATUS_ARRAY status{};
  isc_stmt_handle statement = 0;
  client.isc_dsql_alloc_statement2(status, database, &statement);
  if (!Succeeded(status, "isc_dsql_alloc_statement2")) return false;
  // The length 0 says that the text ends with a NUL. The 3 is the SQL dialect, in which DATE holds
  // a day only and TIME is a type of its own.
  client.isc_dsql_prepare(status, transaction, &statement, 0, sql, 3, nullptr);
  bool ok = Succeeded(status, sql);
  if (ok) {
    client.isc_dsql_execute2(status, transaction, &statement, 3, nullptr, nullptr);
    ok = Succeeded(status, sql);
  }
  // The drop also follows a failed prepare or execute, so that the statement does not stay
  // allocated. It overwrites `status`, which is why the earlier outcome is kept in `ok`.
  client.isc_dsql_free_statement(status, &statement, DSQL_drop);
  return Succeeded(status, "isc_dsql_free_statement") && ok;
}

// `variables` must be at least 1: XSQLDA already contains one XSQLVAR, so six columns need room
// for five more. The memory starts zeroed, with the data and indicator pointers null until the
// caller sets them. The vector owns it, so a pointer to the XSQLDA is good only while the vector
// lives.
std::vector<char> NewSqlda(short variables) {
  std::vector<char> memory(sizeof(XSQLDA) + (static_cast<size_t>(variables) - 1) * sizeof(XSQLVAR));
  auto* sqlda = reinterpret_cast<XSQLDA*>(memory.data());
  sqlda->version = SQLDA_VERSION1;
  sqlda->sqln = variables;
  return memory;
}

// The decoders write through a struct tm of the Windows C runtime; the guard
// behind it shows any write past its 36 bytes.
struct GuardedTm {
  struct tm tm;
  // The Linux struct tm has tm_gmtoff and tm_zone after the nine ints, 56 bytes in a 64-bit
  // process. Written in full over the 36 bytes here, it would run 20 bytes into this guard.
  unsigned char guard[24];
};

// Decode is the entry point's own type: __stdcall on 32-bit Windows.
template <typename Decode, typename Value>
std::string Decoded(Decode decode, const Value& value, bool date, bool time) {
  GuardedTm out;
  // The pattern also fills the struct itself, so a field the decoder leaves unset prints as an
  // absurd number and not as a plausible zero.
  std::memset(&out, 0x5A, sizeof out);
  decode(&value, &out.tm);
  bool guard_intact = true;
  for (unsigned char byte : out.guard) guard_intact = guard_intact && byte == 0x5A;
  Expect(guard_intact, "a decoder wrote past the caller's struct tm");
  char part[40];
  std::string text;
  if (date) {
    // tm_year counts from 1900 and tm_mon from 0. For 2024-02-29 they are 124 and 1, the weekday
    // is 4 (Thursday) and the day of the year 59, which gives "2024-02-29 w4 d59".
    std::snprintf(part, sizeof part, "%04d-%02d-%02d w%d d%d", out.tm.tm_year + 1900,
                  out.tm.tm_mon + 1, out.tm.tm_mday, out.tm.tm_wday, out.tm.tm_yday);
    text = part;
  }
  if (time) {
    std::snprintf(part, sizeof part, "%02d:%02d:%02d", out.tm.tm_hour, out.tm.tm_min,
                  out.tm.tm_sec);
    text += (text.empty() ? "" : " ") + std::string(part);
  }
  return text;
}

// One fetched row as text: integers with their scale, texts with <null>, the
// date and time parts as the decoders give them plus the ten-thousandths.
std::string RowText(const XSQLDA* sqlda) {
  std::string row;
  for (short i = 0; i < sqlda->sqld; ++i) {
    const XSQLVAR& var = sqlda->sqlvar[i];
    if (i > 0) row += '|';
    // The low bit of sqltype says that the column can be null. The indicator is looked at only
    // then, and -1 in it means null.
    if ((var.sqltype & 1) && *var.sqlind == -1) {
      row += "<null>";
      continue;
    }
    char fraction[8];
    switch (var.sqltype & ~1) {
      case SQL_LONG:
        row += std::to_string(*reinterpret_cast<const ISC_LONG*>(var.sqldata));
        // The stored integer is printed unscaled: 12.34 in a numeric(9,2) is 1234 with scale -2,
        // so "1234e-2". No rounding can hide a wrong digit.
        if (var.sqlscale != 0) row += "e" + std::to_string(var.sqlscale);
        break;
      case SQL_VARYING:
        // A varying text starts with its length in two bytes and has no closing NUL.
        row.append(var.sqldata + 2,
                   static_cast<size_t>(*reinterpret_cast<const short*>(var.sqldata)));
        break;
      case SQL_TYPE_DATE:
        row += Decoded(client.isc_decode_sql_date, *reinterpret_cast<const ISC_DATE*>(var.sqldata),
                       true, false);
        break;
      case SQL_TYPE_TIME: {
        ISC_TIME time = *reinterpret_cast<const ISC_TIME*>(var.sqldata);
        // ISC_TIME counts ten-thousandths of a second, and struct tm has no place for a fraction.
        // 13:45:56.7891 is 495567891, whose last four digits, 7891, are added behind the decoded
        // seconds.
        std::snprintf(fraction, sizeof fraction, ".%04u", time % 10000);
        row += Decoded(client.isc_decode_sql_time, time, false, true) + fraction;
        break;
      }
      case SQL_TIMESTAMP: {
        ISC_QUAD stamp;
        std::memcpy(&stamp, var.sqldata, sizeof stamp);  // the old API's form of a timestamp
        std::snprintf(fraction, sizeof fraction, ".%04u",
                      reinterpret_cast<const ISC_TIMESTAMP*>(var.sqldata)->timestamp_time % 10000);
        row += Decoded(client.isc_decode_date, stamp, true, true) + fraction;
        break;
      }
      default:
        // Text that matches no expected row, so an unforeseen type shows up in the comparison.
        row += "<type " + std::to_string(var.sqltype) + ">";
    }
  }
  return row;
}

void RefusedAttach(const std::string& connection) {
  ISC_STATUS_ARRAY status{};
  isc_db_handle database = 0;
  std::string dpb = AttachParameters("not-the-password");
  // The 0 says that the connection string ends with a NUL.
  client.isc_attach_database(status, 0, connection.c_str(), &database,
                             static_cast<short>(dpb.size()), dpb.data());
  // The handle must still be 0, as a refused attach leaves nothing to detach.
  Expect(Failed(status) && status[1] == isc_login && database == 0,
         "a wrong password is refused with isc_login, status " + std::to_string(status[1]));
  Expect(client.isc_sqlcode(status) == -902,
         "isc_sqlcode of the refusal: " + std::to_string(client.isc_sqlcode(status)));
  std::string text = Interpret(status);
  Expect(text ==
             "Your user name and password are not defined. Ask your database administrator to "
             "set up a Firebird login.",
         "fb_interpret of the refusal: \"" + text + "\"");
}

void DatabaseInfo(isc_db_handle* database) {
  ISC_STATUS_ARRAY status{};
  const char items[] = {isc_info_page_size, isc_info_end};
  char reply[64] = {};
  client.isc_database_info(status, database, sizeof items, items, sizeof reply, reply);
  if (!Succeeded(status, "isc_database_info")) return;
  // The database is created outside this program and must have pages of 16384 bytes. The reply
  // repeats the code of the item asked for, which is checked before its value.
  Expect(reply[0] == isc_info_page_size && InfoValue(reply) == 16384,
         "the page size the database was created with: " + std::to_string(InfoValue(reply)));
}

void CreateRows(isc_db_handle* database) {
  isc_tr_handle transaction = StartTransaction(database);
  // The values sit at edges. 1858-11-17 is day 0 of the database's dates, and 2038-01-19 03:14:08
  // is one second more than a signed 32-bit time_t can hold. Row 2 has a null and a negative
  // amount below one. Rows 3 and 4 are there to be left out by ReadRows: one by its name, the
  // other by its ID.
  const char* const statements[] = {
      "create table BRIDGE_ROWS (ID integer not null, NAME varchar(20), AMOUNT numeric(9,2), "
      "BORN date, AT_TIME time, STAMP timestamp)",
      "insert into BRIDGE_ROWS values (1, 'alpha', 12.34, '2024-02-29', '13:45:56.7891', "
      "'1999-12-31 23:59:59.9999')",
      "insert into BRIDGE_ROWS values (2, null, -0.05, '1858-11-17', '00:00:00', "
      "'2038-01-19 03:14:08')",
      "insert into BRIDGE_ROWS values (3, 'skipped', 0, null, null, null)",
      "insert into BRIDGE_ROWS values (4, 'beyond', 0, null, null, null)",
  };
  ISC_STATUS_ARRAY status{};
  // The table must be committed before rows go in.
  if (PrepareAndExecute(database, &transaction, statements[0])) {
    client.isc_commit_transaction(status, &transaction);
    Succeeded(status, "isc_commit_transaction of the table");
    // The commit ended the first transaction, so the rows need one of their own.
    transaction = StartTransaction(database);
    for (size_t i = 1; i < std::size(statements); ++i)
      PrepareAndExecute(database, &transaction, statements[i]);
  }
  // Also reached when the table could not be created; it then ends the first transaction.
  client.isc_commit_transaction(status, &transaction);
  Succeeded(status, "isc_commit_transaction of the rows");
}

void ReadRows(isc_db_handle* database) {
  isc_tr_handle transaction = StartTransaction(database);
  ISC_STATUS_ARRAY status{};
  isc_stmt_handle statement = 0;
  client.isc_dsql_alloc_statement2(status, database, &statement);
  if (!Succeeded(status, "isc_dsql_alloc_statement2")) return;

  // A one-variable XSQLDA first, as a caller that learns the width does.
  std::vector<char> probe = NewSqlda(1);
  auto* out = reinterpret_cast<XSQLDA*>(probe.data());
  // "is distinct from" treats null as a value. With <> the comparison for row 2, whose name is
  // null, would be unknown and the row would be lost.
  const char sql[] =
      "select ID, NAME, AMOUNT, BORN, AT_TIME, STAMP from BRIDGE_ROWS "
      "where ID <= ? and NAME is distinct from ? order by ID";
  client.isc_dsql_prepare(status, &transaction, &statement, 0, sql, 3, out);
  if (!Succeeded(status, "isc_dsql_prepare")) return;
  // With room for one variable the client still reports in sqld how many there are.
  Expect(out->sqld == 6, "the select has 6 columns, sqld " + std::to_string(out->sqld));

  const char items[] = {isc_info_sql_stmt_type};
  char reply[16] = {};
  client.isc_dsql_sql_info(status, &statement, sizeof items, items, sizeof reply, reply);
  if (Succeeded(status, "isc_dsql_sql_info"))
    Expect(reply[0] == isc_info_sql_stmt_type && InfoValue(reply) == isc_info_sql_stmt_select,
           "the statement type is select: " + std::to_string(InfoValue(reply)));

  std::vector<char> columns = NewSqlda(6);
  out = reinterpret_cast<XSQLDA*>(columns.data());
  // Describes the prepared statement again, now with room for all six columns; no second prepare
  // is needed.
  client.isc_dsql_describe(status, &statement, 3, out);
  if (!Succeeded(status, "isc_dsql_describe")) return;
  struct Column {
    const char* name;
    short type;
    short scale;
  };
  const Column expected[] = {{"ID", SQL_LONG, 0},           {"NAME", SQL_VARYING, 0},
                             {"AMOUNT", SQL_LONG, -2},      {"BORN", SQL_TYPE_DATE, 0},
                             {"AT_TIME", SQL_TYPE_TIME, 0}, {"STAMP", SQL_TIMESTAMP, 0}};
  std::vector<std::vector<char>> data(6);
  std::vector<short> indicators(6);
  for (short i = 0; i < 6; ++i) {
    XSQLVAR& var = out->sqlvar[i];
    // The names come with a length and are not taken as NUL-terminated.
    std::string name(var.sqlname, static_cast<size_t>(var.sqlname_length));
    std::string relation(var.relname, static_cast<size_t>(var.relname_length));
    // The type is compared without its null bit, because ID is declared not null and the other
    // columns are not.
    Expect(name == expected[i].name && relation == "BRIDGE_ROWS" &&
               (var.sqltype & ~1) == expected[i].type && var.sqlscale == expected[i].scale,
           "column " + std::to_string(i) + " described as " + relation + "." + name + " type " +
               std::to_string(var.sqltype) + " scale " + std::to_string(var.sqlscale));
    // Two bytes more than sqllen, for the length in front of a varying text: a varchar(20) needs
    // 22. The descriptor keeps pointers into `data` and `indicators`, so neither may be resized
    // again before the last fetch.
    data[static_cast<size_t>(i)].resize(static_cast<size_t>(var.sqllen) + 2);
    var.sqldata = data[static_cast<size_t>(i)].data();
    var.sqlind = &indicators[static_cast<size_t>(i)];
  }

  std::vector<char> parameters = NewSqlda(2);
  auto* in = reinterpret_cast<XSQLDA*>(parameters.data());
  client.isc_dsql_describe_bind(status, &statement, 3, in);
  if (!Succeeded(status, "isc_dsql_describe_bind")) return;
  Expect(in->sqld == 2 && (in->sqlvar[0].sqltype & ~1) == SQL_LONG &&
             (in->sqlvar[1].sqltype & ~1) == SQL_VARYING && in->sqlvar[1].sqllen == 20,
         "the two parameters are described as integer and varchar(20)");
  ISC_LONG highest_id = 3;
  char skipped[] = "skipped";
  short not_null = 0;
  in->sqlvar[0].sqldata = reinterpret_cast<char*>(&highest_id);
  in->sqlvar[0].sqlind = &not_null;
  // Replaces the described varying type with a plain text, so the seven characters of "skipped" go
  // in without a length in front. The added 1 marks the parameter as nullable, and the 0 in the
  // shared indicator says that it has a value.
  in->sqlvar[1].sqltype = SQL_TEXT + 1;
  in->sqlvar[1].sqllen = static_cast<short>(std::strlen(skipped));
  in->sqlvar[1].sqldata = skipped;
  in->sqlvar[1].sqlind = &not_null;

  // There is no output descriptor here, since the rows come through the fetches below.
  client.isc_dsql_execute2(status, &transaction, &statement, 3, in, nullptr);
  if (!Succeeded(status, "isc_dsql_execute2")) return;
  std::vector<std::string> rows;
  ISC_STATUS fetched;
  // 0 means a row, 100 the end, and anything else an error, which the check after the loop
  // reports. Each fetch overwrites the same buffers, so the row is turned into text at once.
  while ((fetched = client.isc_dsql_fetch(status, &statement, 3, out)) == 0) {
    rows.push_back(RowText(out));
    std::printf("row: %s\n", rows.back().c_str());
  }
  Expect(fetched == 100,
         "the fetch ends with 100: " + std::to_string(fetched) + " " + Interpret(status));
  // Row 2 traced: the null name gives <null>, -0.05 is stored as -5 with scale -2, and 1858-11-17
  // is a Wednesday (w3) and the 321st day of its year, d320 when counted from 0.
  const std::vector<std::string> expected_rows = {
      "1|alpha|1234e-2|2024-02-29 w4 d59|13:45:56.7891|1999-12-31 w5 d364 23:59:59.9999",
      "2|<null>|-5e-2|1858-11-17 w3 d320|00:00:00.0000|2038-01-19 w2 d18 03:14:08.0000",
  };
  Expect(rows == expected_rows, "the rows of ID <= 3 but 'skipped', in order, are 1 and 2");

  client.isc_dsql_free_statement(status, &statement, DSQL_drop);
  Succeeded(status, "isc_dsql_free_statement");
  client.isc_commit_transaction(status, &transaction);
  Succeeded(status, "isc_commit_transaction");
}

// fb_cancel_operation from a second thread while the first waits inside
// isc_dsql_execute2, as a console control handler would call it.
void CancelledQuery(isc_db_handle* database) {
  isc_tr_handle transaction = StartTransaction(database);
  ISC_STATUS_ARRAY status{};
  isc_stmt_handle statement = 0;
  client.isc_dsql_alloc_statement2(status, database, &statement);
  if (!Succeeded(status, "isc_dsql_alloc_statement2")) return;
  std::vector<char> memory = NewSqlda(1);
  auto* out = reinterpret_cast<XSQLDA*>(memory.data());
  // Far more rows than any run could count: only a cancellation ends it.
  const char sql[] =
      "select count(*) from rdb$types a, rdb$types b, rdb$types c, rdb$types d, rdb$types e";
  client.isc_dsql_prepare(status, &transaction, &statement, 0, sql, 3, out);
  if (!Succeeded(status, "isc_dsql_prepare of the long query")) return;
  ISC_INT64 count = 0;
  short indicator = 0;
  // The prepare has already described the one column in `out`; only the places for the value and
  // its indicator are missing.
  out->sqlvar[0].sqldata = reinterpret_cast<char*>(&count);
  out->sqlvar[0].sqlind = &indicator;

  std::atomic<bool> finished{false};
  std::thread canceller([&] {
    // Repeated, since a request that arrives before the query starts is lost.
    while (!finished) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      // A status vector of its own, as the main thread's is in use by the running query. The
      // result is not checked, because a request that comes too early is expected here.
      ISC_STATUS_ARRAY cancel_status{};
      client.fb_cancel_operation(cancel_status, database, fb_cancel_raise);
    }
  });
  // With an output descriptor execute2 also fetches the single row, so the whole count runs inside
  // this call and it is this call that must come back cancelled.
  client.isc_dsql_execute2(status, &transaction, &statement, 3, nullptr, out);
  finished = true;
  // Joined before the next call on the database, so that no further request goes out while the
  // statement is dropped and the transaction rolled back.
  canceller.join();
  std::string text = Interpret(status);
  Expect(Failed(status) && status[1] == isc_cancelled && text == "operation was cancelled",
         "the long query ends as cancelled: \"" + text + "\"");

  client.isc_dsql_free_statement(status, &statement, DSQL_drop);
  Succeeded(status, "isc_dsql_free_statement after the cancellation");
  client.isc_rollback_transaction(status, &transaction);
  Succeeded(status, "isc_rollback_transaction after the cancellation");
}

int Session(const std::string& database_path) {
  // The library stays loaded until the process ends, since `client` holds addresses inside it.
  HMODULE library = LoadLibraryW(L"gds32.dll");
  if (!library) {
    std::printf("FAILED: LoadLibraryW(gds32.dll), error %lu\n", GetLastError());
    return 1;
  }
  bool bound = true;
// Looks each name up exactly as it is declared, so the DLL must export it undecorated. A missing
// one only clears `bound`, so a single run names all that are missing before Session gives up.
#define PROOF_BIND_ENTRY(name)                                       \
  client.name = reinterpret_cast<decltype(&::name)>(                 \
      reinterpret_cast<void (*)()>(GetProcAddress(library, #name))); \
  if (!client.name) {                                                \
    std::printf("FAILED: gds32.dll does not export " #name "\n");    \
    bound = false;                                                   \
  }
  GDS32_FORWARDED_CALLS(PROOF_BIND_ENTRY)
#undef PROOF_BIND_ENTRY
  if (!bound) return 1;

  std::string connection = Environment("ETYKIETY_TEST_HOST") + ":" + database_path;
  // Comes first, on a handle of its own, so the later attach also shows that the client still
  // works after a refusal.
  RefusedAttach(connection);

  ISC_STATUS_ARRAY status{};
  isc_db_handle database = 0;
  std::string dpb = AttachParameters(Environment("ETYKIETY_TEST_PASSWORD"));
  client.isc_attach_database(status, 0, connection.c_str(), &database,
                             static_cast<short>(dpb.size()), dpb.data());
  if (Succeeded(status, ("isc_attach_database " + connection).c_str())) {
    DatabaseInfo(&database);
    CreateRows(&database);
    ReadRows(&database);
    CancelledQuery(&database);
    client.isc_detach_database(status, &database);
    // Firebird refuses to detach while a transaction is open, so this also shows that the steps
    // above ended theirs.
    Expect(!Failed(status) && database == 0, "isc_detach_database: " + Interpret(status));
  }
  std::printf("bridge_proof: %d checks, %d failed\n", checks, failures);
  return failures == 0 ? 0 : 1;
}

int Unloadable() {
  HMODULE library = LoadLibraryW(L"gds32.dll");
  // Read straight after the load, before another call can change it.
  DWORD error = GetLastError();
  // This is the error of a DLL that was found but whose entry function returned false. A file that
  // is not there at all gives a different code and fails the check.
  Expect(!library && error == ERROR_DLL_INIT_FAILED,
         "gds32.dll without its Unix part fails in its initialisation, error " +
             std::to_string(library ? 0 : error));
  std::printf("bridge_proof: %d checks, %d failed\n", checks, failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace

// A wrong call ends with 2, apart from the 1 of a failed check.
int wmain(int argc, wchar_t** argv) {
  std::wstring mode = argc >= 2 ? argv[1] : L"";
  if (mode == L"session" && argc == 3) return Session(NarrowArgument(argv[2]));
  if (mode == L"unloadable" && argc == 2) return Unloadable();
  std::printf("usage: bridge_proof session DATABASE | bridge_proof unloadable\n");
  return 2;
}
