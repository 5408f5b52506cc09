// The Windows part of gds32.dll for wine: the client entry points a Windows
// program binds, each carrying its arguments across wine's unix-call interface
// to the Unix part (gds32_unix.cpp), which calls Debian's libfbclient.so.2.
// Marked as a wine builtin after linking, so that wine's loader also opens the
// Unix library that sits beside it in a WINEDLLPATH folder.

#include <windows.h>

#include <cstdint>
#include <ctime>
#include <type_traits>

#include "tests/wine_gds32/forwarded_calls.h"

// A caller's struct tm is filled on the Unix side through WindowsTm, so the two must agree byte
// for byte. The total size of 36 and the last field's offset of 32 together pin nine ints with
// nothing added after them.
static_assert(sizeof(struct tm) == sizeof(WindowsTm) &&
              offsetof(struct tm, tm_isdst) == offsetof(WindowsTm, tm_isdst));

// Declared here with a plain int for the information class, so that wine's own value 1000 can be
// passed without a cast to an enum that lacks it.
extern "C" NTSTATUS NTAPI NtQueryVirtualMemory(HANDLE process, PVOID address, int information_class,
                                               PVOID information, SIZE_T length,
                                               PSIZE_T returned_length);
// The linker places this symbol at the start of the module, so its address tells wine which DLL's
// Unix library is asked for.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// wine's own values (MEMORY_INFORMATION_CLASS in wine's winternl.h, and the
// dispatcher that ntdll exports as a pointer variable).
constexpr int kMemoryWineUnixFuncs = 1000;
using UnixlibHandle = UINT64;
using UnixCallDispatcher = NTSTATUS(WINAPI*)(UnixlibHandle, unsigned int code, void* arguments);

// This handle and the dispatcher below are set once, during process attach, and only read
// afterwards. Forward therefore takes no lock, but it must not run before ConnectUnixPart has
// succeeded.
UnixlibHandle unixlib = 0;
UnixCallDispatcher dispatcher = nullptr;

// Finds the Unix part; wine's loader has opened it with this module, and
// fails here when it, or libfbclient.so.2 below it, could not be loaded.
bool ConnectUnixPart() {
  // ntdll is already mapped in every Windows process, so a lookup is enough, and it takes no
  // reference that would have to be released.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // The export is a variable, not a function: GetProcAddress gives the address of the pointer,
  // which is why the type has one more level and the value is read out below.
  auto* exported = reinterpret_cast<UnixCallDispatcher*>(
      ntdll ? reinterpret_cast<void*>(GetProcAddress(ntdll, "__wine_unix_call_dispatcher"))
            : nullptr);
  if (!exported) return false;  // not wine, or a wine without the interface
  // Any address inside this module would identify it. A status other than 0 means no handle was
  // obtained, and DllMain then refuses the load.
  if (NtQueryVirtualMemory(GetCurrentProcess(), &__ImageBase, kMemoryWineUnixFuncs, &unixlib,
                           sizeof(unixlib), nullptr) != 0)
    return false;
  dispatcher = *exported;
  return dispatcher != nullptr;
}

// Widens one argument to a slot so that FromSlot on the Unix side can narrow it back unchanged. A
// short of -1 becomes sixteen F digits and narrows to -1 again; an unsigned short of 65000 stays
// 65000.
template <typename T>
uint64_t ToSlot(T value) {
  // An i386 pointer goes through uintptr_t, so it is extended with zeros and never with its top
  // bit: 0xFFFF0000 travels as 0x00000000FFFF0000. A null pointer travels as 0 and arrives as
  // null.
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<uintptr_t>(value);
  else
    return static_cast<uint64_t>(value);
}

// Carries one call across. kCall picks the entry of the Unix table, and R is named by the caller
// because it can't be deduced. The types in A come from the export's own parameters, which must be
// passed in the client's order, since position alone decides the slot.
template <Gds32Call kCall, typename R, typename... A>
R Forward(A... arguments) {
  // The block has seven slots, and isc_dsql_prepare uses them all; a longer parameter list stops
  // the build here instead of overrunning the array.
  static_assert(sizeof...(A) <= sizeof(CallSlots::argument) / sizeof(uint64_t));
  // Slots beyond the given arguments are zeroed: isc_sqlcode fills one and leaves six at 0.
  CallSlots call{{ToSlot(arguments)...}, 0};
  // The call is synchronous, so a block on this thread's stack outlives its use, and the result is
  // in place when the dispatcher returns.
  NTSTATUS status = dispatcher(unixlib, kCall, &call);
  // Every Unix entry returns 0; anything else means the call never reached the
  // client, and no result can be made up for it.
  if (status != 0) RaiseException(static_cast<DWORD>(status), EXCEPTION_NONCONTINUABLE, 0, nullptr);
  // Narrowing undoes the Unix side's widening, so a 32-bit result of -1 comes back as -1. For a
  // void function the result slot was never written and is not read.
  if constexpr (!std::is_void_v<R>) return static_cast<R>(call.result);
}

}  // namespace

// The definitions repeat <ibase.h>'s declarations, which makes the compiler
// hold each parameter list to the header's.
#define GDS32_EXPORT __declspec(dllexport)

extern "C" {

// The strings, the handle and the status vector are not copied or converted: the Linux client
// reads and writes them in the caller's memory, and gets the file name exactly as the program gave
// it.
GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* status, short file_length,
                                                       const ISC_SCHAR* file_name,
                                                       isc_db_handle* database, short dpb_length,
                                                       const ISC_SCHAR* dpb) {
  return Forward<kCall_isc_attach_database, ISC_STATUS>(status, file_length, file_name, database,
                                                        dpb_length, dpb);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_database_info(ISC_STATUS* status, isc_db_handle* database,
                                                     short items_length, const ISC_SCHAR* items,
                                                     short buffer_length, ISC_SCHAR* buffer) {
  return Forward<kCall_isc_database_info, ISC_STATUS>(status, database, items_length, items,
                                                      buffer_length, buffer);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* status,
                                                       isc_db_handle* database) {
  return Forward<kCall_isc_detach_database, ISC_STATUS>(status, database);
}

// The client reads the array behind elements in place, so its entries must have the same layout
// for both ABIs.
GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_start_multiple(ISC_STATUS* status,
                                                      isc_tr_handle* transaction, short count,
                                                      void* elements) {
  return Forward<kCall_isc_start_multiple, ISC_STATUS>(status, transaction, count, elements);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status,
                                                          isc_tr_handle* transaction) {
  return Forward<kCall_isc_commit_transaction, ISC_STATUS>(status, transaction);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* status,
                                                            isc_tr_handle* transaction) {
  return Forward<kCall_isc_rollback_transaction, ISC_STATUS>(status, transaction);
}

GDS32_EXPORT ISC_LONG ISC_EXPORT isc_sqlcode(const ISC_STATUS* status) {
  return Forward<kCall_isc_sqlcode, ISC_LONG>(status);
}

// The client moves the caller's status pointer on as it reads messages. It can store through the
// double pointer because both sides have pointers of equal width.
GDS32_EXPORT ISC_LONG ISC_EXPORT fb_interpret(ISC_SCHAR* buffer, unsigned int buffer_length,
                                              const ISC_STATUS** status) {
  return Forward<kCall_fb_interpret, ISC_LONG>(buffer, buffer_length, status);
}

GDS32_EXPORT ISC_LONG ISC_EXPORT isc_vax_integer(const ISC_SCHAR* bytes, short length) {
  return Forward<kCall_isc_vax_integer, ISC_LONG>(bytes, length);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_alloc_statement2(ISC_STATUS* status,
                                                             isc_db_handle* database,
                                                             isc_stmt_handle* statement) {
  return Forward<kCall_isc_dsql_alloc_statement2, ISC_STATUS>(status, database, statement);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* transaction,
                                                    isc_stmt_handle* statement,
                                                    unsigned short sql_length, const ISC_SCHAR* sql,
                                                    unsigned short dialect, XSQLDA* output) {
  return Forward<kCall_isc_dsql_prepare, ISC_STATUS>(status, transaction, statement, sql_length,
                                                     sql, dialect, output);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_sql_info(ISC_STATUS* status, isc_stmt_handle* statement,
                                                     short items_length, const ISC_SCHAR* items,
                                                     short buffer_length, ISC_SCHAR* buffer) {
  return Forward<kCall_isc_dsql_sql_info, ISC_STATUS>(status, statement, items_length, items,
                                                      buffer_length, buffer);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_describe_bind(ISC_STATUS* status,
                                                          isc_stmt_handle* statement,
                                                          unsigned short dialect, XSQLDA* input) {
  return Forward<kCall_isc_dsql_describe_bind, ISC_STATUS>(status, statement, dialect, input);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle* statement,
                                                     unsigned short dialect, XSQLDA* output) {
  return Forward<kCall_isc_dsql_describe, ISC_STATUS>(status, statement, dialect, output);
}

// Only the two outer pointers take slots. The sqldata and sqlind pointers inside each descriptor
// are followed by the client directly, which relies on the XSQLVAR offsets checked in the shared
// header.
GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_execute2(ISC_STATUS* status, isc_tr_handle* transaction,
                                                     isc_stmt_handle* statement,
                                                     unsigned short dialect, const XSQLDA* input,
                                                     const XSQLDA* output) {
  return Forward<kCall_isc_dsql_execute2, ISC_STATUS>(status, transaction, statement, dialect,
                                                      input, output);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* statement,
                                                  unsigned short dialect, const XSQLDA* output) {
  return Forward<kCall_isc_dsql_fetch, ISC_STATUS>(status, statement, dialect, output);
}

GDS32_EXPORT ISC_STATUS ISC_EXPORT isc_dsql_free_statement(ISC_STATUS* status,
                                                           isc_stmt_handle* statement,
                                                           unsigned short option) {
  return Forward<kCall_isc_dsql_free_statement, ISC_STATUS>(status, statement, option);
}

// The Unix table has a special entry for this and the two decoders below, which writes just the 36
// bytes the caller's struct tm has.
GDS32_EXPORT void ISC_EXPORT isc_decode_sql_date(const ISC_DATE* date, void* tm) {
  Forward<kCall_isc_decode_sql_date, void>(date, tm);
}

GDS32_EXPORT void ISC_EXPORT isc_decode_sql_time(const ISC_TIME* time, void* tm) {
  Forward<kCall_isc_decode_sql_time, void>(time, tm);
}

GDS32_EXPORT void ISC_EXPORT isc_decode_date(const ISC_QUAD* timestamp, void* tm) {
  Forward<kCall_isc_decode_date, void>(timestamp, tm);
}

// Meant to be called while another thread is inside a client call. That works because Forward
// holds no lock and each call has its own block.
GDS32_EXPORT ISC_STATUS ISC_EXPORT fb_cancel_operation(ISC_STATUS* status, isc_db_handle* database,
                                                       ISC_USHORT option) {
  return Forward<kCall_fb_cancel_operation, ISC_STATUS>(status, database, option);
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  // Nothing here is kept per thread, so thread start and exit notices can be turned off.
  DisableThreadLibraryCalls(module);
  // Without its Unix part the DLL fails to load, and the program reports a
  // missing client library instead of calling into nothing.
  return ConnectUnixPart() ? TRUE : FALSE;
}

}  // extern "C"
