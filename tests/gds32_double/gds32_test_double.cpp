// A test double of the InterBase/Firebird client library for the Windows
// build under wine, where no real client can run: built as gds32.dll, it
// exports the entry points the program binds and answers them from a fixed
// script, with no server behind it.
//
//   - The attach is refused with the server's login status when the password
//     is "wrong"; any other attach succeeds.
//   - A select from a name that begins with "ETYK" (relation or procedure)
//     gives the three rows below; any other name is refused at prepare, as a
//     server refuses an unknown table.
//   - Every row plays back what the double was given: the database name, the
//     attach request's user name, password and role, the statement text and
//     the bound package number. The program's own round trip (UTF-16 to the
//     ANSI code page and back) shows in the label file as the text it started
//     from.
//   - NAZWA holds the bytes B9 EA BF, which each ANSI code page reads its own
//     way; NAZWA_ROS holds the Windows-1251 bytes C0 E1 E2 ("Абв").
//
// One connection and one statement at a time, as the program uses them.
#include <ibase.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <type_traits>
#include <vector>

// The exported calls work on two globals: an attach refills the attachment, and allocating a
// statement clears the statement, which prepare, describe, execute and fetch then read in that
// order. Prepare takes the relation name and the parameter count from the SQL text, execute stores
// the bound number and rewinds the rows, and each fetch writes one row straight into the caller's
// XSQLDA buffers. Calls that report an outcome go through Succeed or Fail, which write a status
// vector that isc_sqlcode and fb_interpret later walk. Dates are day numbers made by DateOf for
// the fixed rows and turned back into std::tm by the decode calls.
#define DOUBLE_EXPORT extern "C" __declspec(dllexport)

namespace {

// Status codes and their texts, as the server's message file words them.
constexpr ISC_STATUS kLogin = 335544472;
constexpr ISC_STATUS kDsqlError = 335544569;
constexpr ISC_STATUS kSqlError = 335544436;
constexpr ISC_STATUS kRelationUnknown = 335544580;
constexpr ISC_STATUS kRandom = 335544382;
constexpr ISC_STATUS kLineColumn = 336397208;

// The @1 and @2 marks are slots that fb_interpret fills with the arguments that follow the code in
// the status vector. The bare "@1" turns its string argument into a message of its own, which is
// how the refused relation's name gets a line.
const char* MessageOf(ISC_STATUS code) {
  switch (code) {
    case kLogin:
      return "Your user name and password are not defined. Ask your database administrator to "
             "set up a Firebird login.";
    case kDsqlError:
      return "Dynamic SQL Error";
    case kSqlError:
      return "SQL error code = @1";
    case kRelationUnknown:
      return "Table unknown";
    case kRandom:
      return "@1";
    case kLineColumn:
      return "At line @1, column @2";
    default:
      return "unknown status";
  }
}

struct Attachment {
  std::string database;
  std::string user;
  std::string password;
  std::string role;
};

// Reset as a whole by isc_dsql_alloc_statement2. Prepare sets text and relation but adds to
// parameters, so its count relies on that reset.
struct Statement {
  std::string text;
  std::string relation;
  int parameters = 0;
  // Stays false when no parameter is given or a null one is bound; fetch then marks PACZKA as null
  // instead of giving the 0 in package.
  bool package_bound = false;
  int32_t package = 0;
  size_t next_row = 0;
};

// Outlives the attach call because every fetched row copies its four strings into the first four
// columns.
Attachment attachment;
Statement statement;
// It has to be a global: the vector holds only a pointer to its characters, which the caller reads
// through fb_interpret after prepare has returned. The next refused prepare replaces it.
std::string status_text;  // the string argument of the last status vector

// A handle that is not "none": a number on 64-bit systems, a pointer on 32-bit ones.
template <typename Handle = FB_API_HANDLE>
Handle SomeHandle() {
  // The condition depends on the template parameter, so only the branch that fits the handle type
  // is instantiated. In a plain function both would have to compile, and returning 1 as a pointer
  // does not.
  if constexpr (std::is_pointer_v<Handle>) {
    return reinterpret_cast<Handle>(std::uintptr_t{1});
  } else {
    return 1;
  }
}

// A zero code after isc_arg_gds means success, and fb_interpret gives 0 messages for such a
// vector.
ISC_STATUS Succeed(ISC_STATUS* status) {
  status[0] = isc_arg_gds;
  status[1] = 0;
  status[2] = isc_arg_end;
  return 0;
}

// The items must start with isc_arg_gds and a nonzero code, since status[1] is returned as the
// call's result. The terminator is added here, so callers leave it out; the longest vector, from
// prepare, takes 19 elements of the caller's array with it.
ISC_STATUS Fail(ISC_STATUS* status, std::vector<ISC_STATUS> items) {
  items.push_back(isc_arg_end);
  std::memcpy(status, items.data(), items.size() * sizeof(ISC_STATUS));
  return status[1];
}

// Days from 17 November 1858, the client's day zero, in the proleptic
// Gregorian calendar.
constexpr int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end. The sum below therefore starts at 1 March of year 0; it becomes a
  // client day number only once kClientEpoch is subtracted.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  // March becomes month 0 and February month 11, and (153 * m + 2) / 5 gives the days before month
  // m. For 17 November, m is 8: 1226 / 5 = 245, plus 16 makes 261.
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  return era * 146097 + year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
}
// Works out to 678881: 4 * 146097 + 258 * 365 + 64 - 2 + 261.
constexpr int64_t kClientEpoch = DaysFromCivil(1858, 11, 17);

// 5 March 2024 gives 739255 - 678881 = 60374.
ISC_DATE DateOf(int year, int month, int day) {
  return static_cast<ISC_DATE>(DaysFromCivil(year, month, day) - kClientEpoch);
}
// The unit is a ten-thousandth of a second: 08:05:09 is 29109 seconds, hence 291090000. A full day
// stays below 864000000, so the int product does not overflow.
ISC_TIME TimeOf(int hour, int minute, int second) {
  return static_cast<ISC_TIME>(((hour * 60 + minute) * 60 + second) * 10000);
}

// Writes only the year, month and day, so DecodeTime can fill the same struct; the exported
// callers zero the rest first.
void DecodeDay(ISC_DATE date, std::tm& parts) {
  // Civil from days (Howard Hinnant's algorithm), shifted to 1 March of year 0.
  const int64_t z = date + kClientEpoch;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t day_of_era = z - era * 146097;
  // Taking out the leap days first makes the division by 365 exact at year ends. For day 60374,
  // day_of_era is 8770 and (8770 - 6) / 365 = 24, which with era 5 leads to 2024.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t mp = (5 * day_of_year + 2) / 153;
  const int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
  // Turns the March-based month back into 1 to 12; 10 and 11 are January and February, for which
  // the next line adds the year that DaysFromCivil took away.
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  parts.tm_year = static_cast<int>(year - 1900);
  parts.tm_mon = static_cast<int>(month - 1);
  parts.tm_mday = static_cast<int>(day);
}

// The division drops any fraction of a second, as std::tm has no field for it.
void DecodeTime(ISC_TIME time, std::tm& parts) {
  const ISC_TIME seconds = time / 10000;
  parts.tm_hour = static_cast<int>(seconds / 3600);
  parts.tm_min = static_cast<int>(seconds / 60 % 60);
  parts.tm_sec = static_cast<int>(seconds % 60);
}

// The columns every select gives, in order.
struct Column {
  const char* name;
  ISC_SHORT type;
  ISC_SHORT scale;
  // For SQL_VARYING this is the longest text in bytes, without the two-byte length stored before
  // it, so such a buffer needs length + 2 bytes.
  ISC_SHORT length;
};
// Fetch fills the columns by position, so a change of order or type here needs the same change
// there. CENA's scale of -2 makes the stored integer hundredths.
constexpr Column kColumns[] = {
    {"BAZA", SQL_VARYING, 0, 250},      {"UZYTKOWNIK", SQL_VARYING, 0, 250},
    {"HASLO", SQL_VARYING, 0, 250},     {"ROLA", SQL_VARYING, 0, 250},
    {"ZAPYTANIE", SQL_VARYING, 0, 250}, {"PACZKA", SQL_LONG, 0, 4},
    {"NAZWA", SQL_VARYING, 0, 10},      {"NAZWA_ROS", SQL_VARYING, 0, 10},
    {"CENA", SQL_LONG, -2, 4},          {"WYSLANO", SQL_TIMESTAMP, 0, 8},
    {"ILOSC", SQL_LONG, 0, 4},          {"ILE_ETYK", SQL_LONG, 0, 4},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

struct Row {
  // Sent unscaled under CENA's scale of -2: 123450 reads as 1234.50 and -5 as -0.05.
  int32_t price_cents;
  ISC_TIMESTAMP sent;
  int32_t labels;
};
const Row kRows[] = {
    {123450, {DateOf(2024, 3, 5), TimeOf(8, 5, 9)}, 2},
    {99, {DateOf(2024, 3, 6), TimeOf(12, 0, 0)}, 0},
    {-5, {DateOf(2024, 12, 31), TimeOf(0, 0, 0)}, 1},
};

// Copies the terminator too, though the length leaves it out, so the field must have room for the
// name plus one byte.
void SetName(ISC_SCHAR* field, ISC_SHORT& length, const char* name) {
  length = static_cast<ISC_SHORT>(std::strlen(name));
  std::memcpy(field, name, static_cast<size_t>(length) + 1);
}

// Lays out an SQL_VARYING value: two bytes of length, then the text with no terminator. Text
// longer than sqllen is cut, so a 300-byte statement plays back its first 250 bytes in ZAPYTANIE.
void PutText(const XSQLVAR& var, const std::string& text) {
  const auto length =
      static_cast<uint16_t>(std::min<size_t>(text.size(), static_cast<size_t>(var.sqllen)));
  std::memcpy(var.sqldata, &length, 2);
  std::memcpy(var.sqldata + 2, text.data(), length);
  *var.sqlind = 0;
}

void PutInteger(const XSQLVAR& var, int32_t value) {
  std::memcpy(var.sqldata, &value, sizeof value);
  *var.sqlind = 0;
}

}  // namespace

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* status, short name_length,
                                                        const ISC_SCHAR* name,
                                                        isc_db_handle* handle, short request_length,
                                                        const ISC_SCHAR* request) {
  // Clears what an earlier attach left, so an item that this request omits, such as the role,
  // plays back as empty.
  attachment = Attachment{};
  attachment.database.assign(name, static_cast<size_t>(name_length));
  // Version byte, then items: code, length, value.
  for (short i = 1; i + 1 < request_length;) {
    const char code = request[i];
    // Read as unsigned so that a length from 128 to 255 does not turn negative and send the walk
    // backwards.
    const auto length = static_cast<unsigned char>(request[i + 1]);
    const std::string value(request + i + 2, length);
    if (code == isc_dpb_user_name) attachment.user = value;
    if (code == isc_dpb_password) attachment.password = value;
    if (code == isc_dpb_sql_role_name) attachment.role = value;
    // Steps over the code, the length byte and the value: a five-byte password moves i by 7.
    // Unknown items are passed over the same way.
    i = static_cast<short>(i + 2 + length);
  }
  // A refusal returns before *handle is written, so the caller's handle keeps the value it had.
  if (attachment.password == "wrong") return Fail(status, {isc_arg_gds, kLogin});
  *handle = SomeHandle();
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_database_info(ISC_STATUS* status, isc_db_handle*, short,
                                                      const ISC_SCHAR*, short, ISC_SCHAR* reply) {
  // Answers with dialect 3 whatever items were asked for: the item code, a two-byte length with
  // the low byte first (1), the value and the end mark.
  const ISC_SCHAR dialect_3[] = {isc_info_db_sql_dialect, 1, 0, 3, isc_info_end};
  std::memcpy(reply, dialect_3, sizeof dialect_3);
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* status, isc_db_handle* handle) {
  *handle = 0;
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_start_multiple(ISC_STATUS* status, isc_tr_handle* handle,
                                                       short, void*) {
  *handle = SomeHandle();
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status,
                                                           isc_tr_handle* handle) {
  *handle = 0;
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* status,
                                                             isc_tr_handle* handle) {
  *handle = 0;
  return Succeed(status);
}

DOUBLE_EXPORT ISC_LONG ISC_EXPORT isc_sqlcode(const ISC_STATUS* status) {
  // Status items come in pairs of kind and value, hence the step of 2. A refused prepare yields
  // the -204 that follows kSqlError; a vector without that code, such as the login refusal, yields
  // -902.
  for (int i = 0; status[i] != isc_arg_end; i += 2) {
    if (status[i] == isc_arg_gds && status[i + 1] == kSqlError && status[i + 2] == isc_arg_number) {
      return static_cast<ISC_LONG>(status[i + 3]);
    }
  }
  return -902;
}

// Each call turns one code and its arguments into text and moves the cursor past them, so a caller
// repeats it until it returns 0. The refused prepare gives five messages: "Dynamic SQL Error",
// "SQL error code = -204", "Table unknown", the name, and the line and column.
DOUBLE_EXPORT ISC_LONG ISC_EXPORT fb_interpret(ISC_SCHAR* buffer, unsigned int size,
                                               const ISC_STATUS** cursor) {
  const ISC_STATUS* item = *cursor;
  if (item[0] != isc_arg_gds || item[1] == 0) return 0;
  std::string text = MessageOf(item[1]);
  item += 2;
  // The slot digit advances with each argument, so the first replaces @1 and the second @2. An
  // argument with no slot in the text is still stepped over, which leaves the cursor on the next
  // code.
  for (char slot = '1'; *item == isc_arg_string || *item == isc_arg_number; ++slot, item += 2) {
    const std::string argument = *item == isc_arg_string
                                     ? std::string(reinterpret_cast<const char*>(item[1]))
                                     : std::to_string(item[1]);
    const size_t at = text.find(std::string("@") + slot);
    if (at != std::string::npos) text.replace(at, 2, argument);
  }
  *cursor = item;
  // Leaves one byte for the terminator; longer text is cut, and the returned length does not count
  // the terminator.
  const size_t length = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<ISC_LONG>(length);
}

// Reads the low byte first: bytes 2C 01 give 300. The cast to unsigned char keeps a byte of 80 or
// more from spreading its sign over the higher bits. A value shorter than four bytes is not
// sign-extended.
DOUBLE_EXPORT ISC_LONG ISC_EXPORT isc_vax_integer(const ISC_SCHAR* bytes, short length) {
  ISC_LONG value = 0;
  for (short i = 0; i < length; ++i) {
    value |= static_cast<ISC_LONG>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return value;
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_alloc_statement2(ISC_STATUS* status, isc_db_handle*,
                                                              isc_stmt_handle* handle) {
  statement = Statement{};
  *handle = SomeHandle();
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle*,
                                                     isc_stmt_handle*, unsigned short length,
                                                     const ISC_SCHAR* text, unsigned short,
                                                     XSQLDA*) {
  // A length of 0 means that the text ends at its null byte.
  statement.text = length == 0 ? std::string(text) : std::string(text, length);
  // "select * from NAME" or "select * from NAME(?, 0)".
  const size_t from = statement.text.find(" from ");
  // Without a lower-case " from " the start is the end of the text, which leaves the relation
  // empty and so refused.
  const size_t start = from == std::string::npos ? statement.text.size() : from + 6;
  // Stops at the parenthesis of a procedure call: "select * from ETYK_A(?, 0)" gives "ETYK_A" and
  // one parameter. With no parenthesis the count is oversized and substr stops at the end of the
  // text.
  statement.relation = statement.text.substr(start, statement.text.find('(', start) - start);
  for (char c : statement.text) statement.parameters += c == '?' ? 1 : 0;
  // rfind with position 0 can match only at the start, so this is a case-sensitive prefix test.
  if (statement.relation.rfind("ETYK", 0) != 0) {
    status_text = statement.relation;
    // The column is start + 1 because columns count from 1: in "select * from FOO" the name starts
    // at offset 14, column 15.
    return Fail(status,
                {isc_arg_gds, kDsqlError, isc_arg_gds, kSqlError, isc_arg_number, -204, isc_arg_gds,
                 kRelationUnknown, isc_arg_gds, kRandom, isc_arg_string,
                 reinterpret_cast<ISC_STATUS>(status_text.c_str()), isc_arg_gds, kLineColumn,
                 isc_arg_number, 1, isc_arg_number, static_cast<ISC_STATUS>(start + 1)});
  }
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_sql_info(ISC_STATUS* status, isc_stmt_handle*, short,
                                                      const ISC_SCHAR*, short, ISC_SCHAR* reply) {
  // The statement type is a four-byte value with the low byte first, after its two-byte length of
  // 4.
  const ISC_SCHAR select[] = {
      isc_info_sql_stmt_type, 4, 0, isc_info_sql_stmt_select, 0, 0, 0, isc_info_end};
  std::memcpy(reply, select, sizeof select);
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_describe_bind(ISC_STATUS* status, isc_stmt_handle*,
                                                           unsigned short, XSQLDA* input) {
  // Reports the full count even when the caller's array is smaller; only the entries that fit are
  // filled.
  input->sqld = static_cast<ISC_SHORT>(statement.parameters);
  for (int i = 0; i < statement.parameters && i < input->sqln; ++i) {
    XSQLVAR& var = input->sqlvar[i];
    var = XSQLVAR{};
    // The low bit of sqltype marks a value that may be null, so the caller supplies an indicator,
    // which execute reads.
    var.sqltype = SQL_LONG | 1;
    var.sqllen = 4;
  }
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle*,
                                                      unsigned short, XSQLDA* output) {
  output->sqld = kColumnCount;
  // Too small an array is not an error: sqld already tells the caller how many entries to allocate
  // before describing again.
  if (output->sqln < kColumnCount) return Succeed(status);
  for (int i = 0; i < kColumnCount; ++i) {
    XSQLVAR& var = output->sqlvar[i];
    // Also clears sqldata and sqlind, so the caller must attach its buffers after this call and
    // before the first fetch.
    var = XSQLVAR{};
    var.sqltype = static_cast<ISC_SHORT>(kColumns[i].type | 1);
    var.sqlscale = kColumns[i].scale;
    var.sqllen = kColumns[i].length;
    SetName(var.sqlname, var.sqlname_length, kColumns[i].name);
    SetName(var.aliasname, var.aliasname_length, kColumns[i].name);
    SetName(var.relname, var.relname_length, statement.relation.c_str());
  }
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_execute2(ISC_STATUS* status, isc_tr_handle*,
                                                      isc_stmt_handle*, unsigned short,
                                                      const XSQLDA* input, const XSQLDA*) {
  // A negative indicator means null, in which case sqldata is not read. The input may be a null
  // pointer for a statement without parameters.
  if (input != nullptr && input->sqld > 0 && *input->sqlvar[0].sqlind >= 0) {
    statement.package_bound = true;
    std::memcpy(&statement.package, input->sqlvar[0].sqldata, sizeof statement.package);
  }
  // Executing again starts from the first row.
  statement.next_row = 0;
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle*,
                                                   unsigned short, const XSQLDA* output) {
  // 100 is the client's code for the end of the rows. The status vector still says success, so the
  // caller must look at the return value to tell the end from an error.
  if (statement.next_row == std::size(kRows)) {
    Succeed(status);
    return 100;
  }
  const Row& row = kRows[statement.next_row++];
  const XSQLVAR* var = output->sqlvar;
  PutText(var[0], attachment.database);
  PutText(var[1], attachment.user);
  PutText(var[2], attachment.password);
  PutText(var[3], attachment.role);
  PutText(var[4], statement.text);
  PutInteger(var[5], statement.package);
  // Has to follow PutInteger, which sets the indicator to 0.
  if (!statement.package_bound) *var[5].sqlind = -1;
  PutText(var[6], "\xB9\xEA\xBF");
  PutText(var[7], "\xC0\xE1\xE2");
  PutInteger(var[8], row.price_cents);
  // Copies the eight bytes of date and time as they are; the caller gets its std::tm from the
  // decode calls.
  std::memcpy(var[9].sqldata, &row.sent, sizeof row.sent);
  *var[9].sqlind = 0;
  PutInteger(var[10], 5);
  PutInteger(var[11], row.labels);
  return Succeed(status);
}

DOUBLE_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_free_statement(ISC_STATUS* status,
                                                            isc_stmt_handle* handle,
                                                            unsigned short option) {
  // Other options, such as closing the cursor, leave the handle valid for another execute.
  if (option == DSQL_drop) *handle = 0;
  return Succeed(status);
}

DOUBLE_EXPORT void ISC_EXPORT isc_decode_sql_date(const ISC_DATE* date, void* parts) {
  std::tm& out = *static_cast<std::tm*>(parts);
  // Zeroes the time fields as well, so a plain date reads as midnight.
  out = std::tm{};
  DecodeDay(*date, out);
}

DOUBLE_EXPORT void ISC_EXPORT isc_decode_sql_time(const ISC_TIME* time, void* parts) {
  std::tm& out = *static_cast<std::tm*>(parts);
  out = std::tm{};
  DecodeTime(*time, out);
}

// Takes the timestamp as two halves, the day number in the high one and the time of day in the low
// one, matching the order of date and time in ISC_TIMESTAMP.
DOUBLE_EXPORT void ISC_EXPORT isc_decode_date(const ISC_QUAD* stamp, void* parts) {
  std::tm& out = *static_cast<std::tm*>(parts);
  out = std::tm{};
  DecodeDay(static_cast<ISC_DATE>(stamp->gds_quad_high), out);
  DecodeTime(static_cast<ISC_TIME>(stamp->gds_quad_low), out);
}
