// A client library for the program's tests on Linux that hands every call to
// the real one (libfbclient.so.2, or ETYKIETY_TEST_REAL_CLIENT) and writes
// what the server is asked, one line a call, to the file named by
// ETYKIETY_TEST_CALL_LOG: the attach request's bytes, the statements, which
// transaction each call runs in and the order of the commits. Handles are
// written as the order of their making (T1, T2, S1), so that a log does not
// depend on the values the client hands out. A fetch is written once for a
// run of fetches on one statement, with their count.
#include <dlfcn.h>
#include <ibase.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace {

// Most exported calls follow one path: take the mutex, pass the call to the real library through
// REAL, then log it with handle names and any error. The mutex is held across the real call, so
// the log keeps the order in which the calls ran. Successful attach, start and alloc calls give a
// handle its name, and later calls look that name up. Successful fetches are only counted, and Log
// writes the count before the next line. The calls that decode data or interpret a status pass
// straight through, with neither lock nor log.
std::mutex mutex;
// Each kind of handle has its own numbers: a client may hand out the same
// value for an attachment, a transaction and a statement.
std::map<FB_API_HANDLE, std::string> databases;
// Entries stay after a commit or rollback. When the client gives out the same value again, the new
// name replaces the old one.
std::map<FB_API_HANDLE, std::string> transaction_names;
std::map<FB_API_HANDLE, std::string> statement_names;
// Raised only when a start succeeds, so a failed start uses up no number.
int transactions = 0;
int statements = 0;
std::string pending_fetch;  // the statement of the run of fetches not yet written
// Zero means that no run is open, and pending_fetch is then out of date.
int pending_fetches = 0;

// Loads the real library on the first call and keeps it in a static, which C++ initialises once
// even when several threads arrive together.
void* Real(const char* name) {
  static void* library = [] {
    const char* path = std::getenv("ETYKIETY_TEST_REAL_CLIENT");
    // RTLD_LOCAL keeps the real library's symbols out of the global scope, where they would share
    // names with the functions exported here. RTLD_NOW makes an unresolved function fail here and
    // not in the middle of a test.
    void* handle = dlopen(path != nullptr ? path : "libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      std::fprintf(stderr, "recording client: %s\n", dlerror());
      std::abort();
    }
    return handle;
  }();
  // Searching by the library's own handle finds the real function and not the one of the same name
  // in this file.
  void* entry = dlsym(library, name);
  if (entry == nullptr) std::abort();
  return entry;
}

// The type comes from the declaration in ibase.h, so the compiler checks the forwarded arguments.
// REAL(isc_sqlcode) looks up "isc_sqlcode" and casts the result to that function's pointer type.
#define REAL(name) reinterpret_cast<decltype(&::name)>(Real(#name))

// Opens and closes the file for each line, so what is logged stays there even if the process is
// killed later. Without the variable calls are still forwarded, just not recorded.
void Write(const std::string& line) {
  const char* path = std::getenv("ETYKIETY_TEST_CALL_LOG");
  if (path == nullptr) return;
  if (FILE* log = std::fopen(path, "a")) {
    std::fputs((line + "\n").c_str(), log);
    std::fclose(log);
  }
}

// Uses Write, since Log calls this function first. Three rows fetched from S1 become "fetch S1
// x3".
void FlushFetches() {
  if (pending_fetches == 0) return;
  Write("fetch " + pending_fetch + " x" + std::to_string(pending_fetches));
  pending_fetches = 0;
}

void Log(const std::string& line) {
  FlushFetches();
  Write(line);
}

// "-" stands for a null pointer and "?" for a value that was never named here. The lookup uses
// find, so asking adds no entry.
std::string Name(const std::map<FB_API_HANDLE, std::string>& names, FB_API_HANDLE* handle) {
  if (handle == nullptr) return "-";
  const auto found = names.find(*handle);
  return found == names.end() ? "?" : found->second;
}
std::string Database(FB_API_HANDLE* handle) { return Name(databases, handle); }
std::string Transaction(FB_API_HANDLE* handle) { return Name(transaction_names, handle); }
std::string Statement(FB_API_HANDLE* handle) { return Name(statement_names, handle); }

std::string Hex(const ISC_SCHAR* bytes, long length) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (long i = 0; i < length; ++i) {
    // Where char is signed, a byte from 0x80 up would be negative and index before the digits. As
    // unsigned, 0x9c gives digits 9 and 12, written "9c".
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (i > 0) text += ' ';
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// A status vector that starts with 1 holds an error code in its second element, and 0 there means
// success. It must be read after the real call has filled it.
std::string Result(ISC_STATUS* status) {
  return status[0] == 1 && status[1] != 0 ? " -> error " + std::to_string(status[1]) : "";
}

// The values of an input descriptor, as the server gets them.
std::string Parameters(const XSQLDA* input) {
  if (input == nullptr) return "no parameters";
  std::string text;
  for (int i = 0; i < input->sqld; ++i) {
    const XSQLVAR& var = input->sqlvar[i];
    text += i > 0 ? ", " : "";
    // The low bit of sqltype marks a column that may be null, and only then does the indicator
    // count. A nullable SQL_LONG is 497: the bit is set, and masking it off gives 496 for the
    // comparison below.
    if ((var.sqltype & 1) != 0 && var.sqlind != nullptr && *var.sqlind < 0) {
      text += "NULL";
    } else if ((var.sqltype & ~1) == SQL_LONG) {
      text += "INTEGER " + std::to_string(*reinterpret_cast<const ISC_LONG*>(var.sqldata));
    } else {
      // Other types are logged by number alone, without their value.
      text += "type " + std::to_string(var.sqltype & ~1);
    }
  }
  return text;
}

}  // namespace

extern "C" {

ISC_STATUS isc_attach_database(ISC_STATUS* status, short name_length, const ISC_SCHAR* name,
                               isc_db_handle* db, short dpb_length, const ISC_SCHAR* dpb) {
  const std::lock_guard<std::mutex> lock(mutex);
  const ISC_STATUS result =
      REAL(isc_attach_database)(status, name_length, name, db, dpb_length, dpb);
  // Every attachment has the same name, so the log does not tell two of them apart.
  if (result == 0) databases[*db] = "D";
  // A length of zero means that the name ends at its NUL.
  const std::string text =
      name_length > 0 ? std::string(name, static_cast<size_t>(name_length)) : std::string(name);
  Log("attach " + text + " dpb " + Hex(dpb, dpb_length) + Result(status));
  return result;
}

ISC_STATUS isc_database_info(ISC_STATUS* status, isc_db_handle* db, short item_length,
                             const ISC_SCHAR* items, short buffer_length, ISC_SCHAR* buffer) {
  const std::lock_guard<std::mutex> lock(mutex);
  const ISC_STATUS result =
      REAL(isc_database_info)(status, db, item_length, items, buffer_length, buffer);
  Log("database_info " + Database(db) + " items " + Hex(items, item_length) + Result(status));
  return result;
}

ISC_STATUS isc_detach_database(ISC_STATUS* status, isc_db_handle* db) {
  const std::lock_guard<std::mutex> lock(mutex);
  // The name is taken first, because a successful detach clears the caller's handle.
  const std::string name = Database(db);
  const ISC_STATUS result = REAL(isc_detach_database)(status, db);
  Log("detach " + name + Result(status));
  return result;
}

ISC_STATUS isc_start_multiple(ISC_STATUS* status, isc_tr_handle* tr, short count, void* vector) {
  const std::lock_guard<std::mutex> lock(mutex);
  const ISC_STATUS result = REAL(isc_start_multiple)(status, tr, count, vector);
  std::string name = "-";
  // On failure the name stays "-" and the map is left alone, as there is no new handle to name.
  if (result == 0) transaction_names[*tr] = name = "T" + std::to_string(++transactions);
  // Has the layout of the elements the caller passes in the vector: attachment, block length,
  // block. Only the first element is logged, and of its block only the length.
  struct Element {
    isc_db_handle* db;
    int length;
    const ISC_SCHAR* block;
  };
  const auto* element = static_cast<const Element*>(vector);
  Log("start " + name + " on " + Database(element->db) + " tpb " + std::to_string(element->length) +
      Result(status));
  return result;
}

ISC_STATUS isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
  const std::lock_guard<std::mutex> lock(mutex);
  // Looked up before the call for the same reason as in detach: a successful commit clears the
  // handle.
  const std::string name = Transaction(tr);
  const ISC_STATUS result = REAL(isc_commit_transaction)(status, tr);
  Log("commit " + name + Result(status));
  return result;
}

ISC_STATUS isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
  const std::lock_guard<std::mutex> lock(mutex);
  const std::string name = Transaction(tr);
  const ISC_STATUS result = REAL(isc_rollback_transaction)(status, tr);
  Log("rollback " + name + Result(status));
  return result;
}

ISC_LONG isc_sqlcode(const ISC_STATUS* status) { return REAL(isc_sqlcode)(status); }

ISC_LONG fb_interpret(ISC_SCHAR* buffer, unsigned int length, const ISC_STATUS** vector) {
  return REAL(fb_interpret)(buffer, length, vector);
}

ISC_LONG isc_vax_integer(const ISC_SCHAR* bytes, short length) {
  return REAL(isc_vax_integer)(bytes, length);
}

ISC_STATUS isc_dsql_alloc_statement2(ISC_STATUS* status, isc_db_handle* db, isc_stmt_handle* stmt) {
  const std::lock_guard<std::mutex> lock(mutex);
  const ISC_STATUS result = REAL(isc_dsql_alloc_statement2)(status, db, stmt);
  std::string name = "-";
  // Numbered like the transactions, on success only.
  if (result == 0) statement_names[*stmt] = name = "S" + std::to_string(++statements);
  Log("alloc " + name + " on " + Database(db) + Result(status));
  return result;
}

ISC_STATUS isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* stmt,
                            unsigned short length, const ISC_SCHAR* text, unsigned short dialect,
                            XSQLDA* output) {
  const std::lock_guard<std::mutex> lock(mutex);
  const ISC_STATUS result = REAL(isc_dsql_prepare)(status, tr, stmt, length, text, dialect, output);
  // As with the attach name, a length of zero means NUL-terminated text.
  const std::string sql = length > 0 ? std::string(text, length) : std::string(text);
  Log("prepare " + Statement(stmt) + " in " + Transaction(tr) + " dialect " +
      std::to_string(dialect) + " \"" + sql + "\"" + Result(status));
  return result;
}

ISC_STATUS isc_dsql_sql_info(ISC_STATUS* status, isc_stmt_handle* stmt, short item_length,
                             const ISC_SCHAR* items, short buffer_length, ISC_SCHAR* buffer) {
  const std::lock_guard<std::mutex> lock(mutex);
  const ISC_STATUS result =
      REAL(isc_dsql_sql_info)(status, stmt, item_length, items, buffer_length, buffer);
  Log("sql_info " + Statement(stmt) + " items " + Hex(items, item_length) + Result(status));
  return result;
}

ISC_STATUS isc_dsql_describe_bind(ISC_STATUS* status, isc_stmt_handle* stmt, unsigned short dialect,
                                  XSQLDA* input) {
  const std::lock_guard<std::mutex> lock(mutex);
  const ISC_STATUS result = REAL(isc_dsql_describe_bind)(status, stmt, dialect, input);
  Log("describe_bind " + Statement(stmt) + Result(status));
  return result;
}

ISC_STATUS isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle* stmt, unsigned short dialect,
                             XSQLDA* output) {
  const std::lock_guard<std::mutex> lock(mutex);
  const ISC_STATUS result = REAL(isc_dsql_describe)(status, stmt, dialect, output);
  Log("describe " + Statement(stmt) + Result(status));
  return result;
}

ISC_STATUS isc_dsql_execute2(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* stmt,
                             unsigned short dialect, const XSQLDA* input, const XSQLDA* output) {
  const std::lock_guard<std::mutex> lock(mutex);
  const ISC_STATUS result = REAL(isc_dsql_execute2)(status, tr, stmt, dialect, input, output);
  Log("execute " + Statement(stmt) + " in " + Transaction(tr) + " with " + Parameters(input) +
      Result(status));
  return result;
}

ISC_STATUS isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* stmt, unsigned short dialect,
                          const XSQLDA* output) {
  const std::lock_guard<std::mutex> lock(mutex);
  const ISC_STATUS result = REAL(isc_dsql_fetch)(status, stmt, dialect, output);
  const std::string name = Statement(stmt);
  // A fetch from another statement ends the run, so interleaved fetches keep their order in the
  // log.
  if (pending_fetches > 0 && pending_fetch != name) FlushFetches();
  // Zero means that a row arrived. Anything else ends the run, be it the end of the rows (100) or
  // an error. Three rows and the end give "fetch S1 x3" and then "fetch S1 ended 100".
  if (result == 0) {
    pending_fetch = name;
    ++pending_fetches;
  } else {
    FlushFetches();
    Write("fetch " + name + " ended " + std::to_string(result) + Result(status));
  }
  return result;
}

ISC_STATUS isc_dsql_free_statement(ISC_STATUS* status, isc_stmt_handle* stmt,
                                   unsigned short option) {
  const std::lock_guard<std::mutex> lock(mutex);
  // Read before the call, since a drop clears the handle. After a close the statement lives on
  // under the same name.
  const std::string name = Statement(stmt);
  const ISC_STATUS result = REAL(isc_dsql_free_statement)(status, stmt, option);
  Log("free " + name +
      (option == DSQL_drop    ? " drop"
       : option == DSQL_close ? " close"
                              : " other") +
      Result(status));
  return result;
}

void isc_decode_sql_date(const ISC_DATE* date, void* parts) {
  REAL(isc_decode_sql_date)(date, parts);
}

void isc_decode_sql_time(const ISC_TIME* time, void* parts) {
  REAL(isc_decode_sql_time)(time, parts);
}

void isc_decode_date(const ISC_QUAD* stamp, void* parts) { REAL(isc_decode_date)(stamp, parts); }

}  // extern "C"
