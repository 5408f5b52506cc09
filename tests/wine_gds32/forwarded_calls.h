#pragma once

// The client entry points that gds32.dll carries from its Windows part to its
// Unix part, and the block one call travels in. Both parts are compiled from
// this header: the Windows part by mingw-w64 against the Windows branch of
// <ibase.h>, the Unix part by the host compiler against its Linux branch, so
// the layout checks below hold for both ABIs at once.

#include <ibase.h>
#include <stddef.h>
#include <stdint.h>

#include "db/client_entry_points.h"

// Every forwarded entry point, in the order of the Unix part's call table:
// those the program binds, and the one the proof calls besides.
#define GDS32_FORWARDED_CALLS(X) \
  ETYKIETY_CLIENT_FUNCTIONS(X)   \
  X(fb_cancel_operation)

/// Index of an entry point in the Unix part's call table.
enum Gds32Call : unsigned {
#define GDS32_CALL_CODE(name) kCall_##name,
  GDS32_FORWARDED_CALLS(GDS32_CALL_CODE)
#undef GDS32_CALL_CODE
      kGds32CallCount
};

/// One call's arguments and result. Every argument of these entry points is a
/// pointer or an integer of at most 64 bits, so each travels in one slot, of
/// the same width for both bitnesses; the block itself stays in the caller's
/// memory, which both parts share.
struct CallSlots {
  uint64_t argument[7];
  uint64_t result;
};

/// struct tm as the Windows C runtime lays it out: nine ints. glibc's adds
/// tm_gmtoff and tm_zone, and the Linux client clears the whole of it (56
/// bytes on x86_64, 44 on i386).
struct WindowsTm {
  int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst;
};
static_assert(sizeof(WindowsTm) == 36);

// What the client reads and writes through the forwarded pointers must mean
// the same on both sides. Windows x64 is LLP64 (long is 32 bits), Linux x86_64
// LP64; on i386 both are ILP32, and the structures below hold no 8-byte member
// whose alignment (8 on Windows, 4 on Linux i386) could move the others.
static_assert(sizeof(FB_API_HANDLE) == 4);
static_assert(sizeof(ISC_LONG) == 4 && sizeof(ISC_ULONG) == 4);
static_assert(sizeof(ISC_QUAD) == 8 && sizeof(ISC_DATE) == 4 && sizeof(ISC_TIME) == 4);
static_assert(sizeof(ISC_TIMESTAMP) == 8);
#if defined(__x86_64__)
static_assert(sizeof(ISC_STATUS) == 8);
static_assert(sizeof(XSQLVAR) == 160 && offsetof(XSQLVAR, sqldata) == 8 &&
              offsetof(XSQLVAR, sqlind) == 16 && offsetof(XSQLVAR, sqlname_length) == 24 &&
              offsetof(XSQLVAR, relname_length) == 58 && offsetof(XSQLVAR, aliasname) == 128);
static_assert(sizeof(XSQLDA) == 184 && offsetof(XSQLDA, sqldabc) == 12 &&
              offsetof(XSQLDA, sqln) == 16 && offsetof(XSQLDA, sqld) == 18 &&
              offsetof(XSQLDA, sqlvar) == 24);
#elif defined(__i386__)
static_assert(sizeof(ISC_STATUS) == 4);
static_assert(sizeof(XSQLVAR) == 152 && offsetof(XSQLVAR, sqldata) == 8 &&
              offsetof(XSQLVAR, sqlind) == 12 && offsetof(XSQLVAR, sqlname_length) == 16 &&
              offsetof(XSQLVAR, relname_length) == 50 && offsetof(XSQLVAR, aliasname) == 120);
static_assert(sizeof(XSQLDA) == 172 && offsetof(XSQLDA, sqldabc) == 12 &&
              offsetof(XSQLDA, sqln) == 16 && offsetof(XSQLDA, sqld) == 18 &&
              offsetof(XSQLDA, sqlvar) == 20);
#else
#error "gds32.dll for wine is built for x86_64 and i386"
#endif
