#include <type_traits>

#include "db/client_functions.h"
#include "db/client_library.h"

const char* DefaultClientLibraryName() { return "gds32.dll"; }

namespace {

// On 32-bit Windows the client's entry points are __stdcall (ibase.h's
// ISC_EXPORT): a pointer of another calling convention would call them with
// the stack left wrong. On 64-bit Windows there is one convention only.
template <typename F>
struct IsStdcall : std::false_type {};
template <typename R, typename... A>
struct IsStdcall<R(__stdcall*)(A...)> : std::true_type {};

static_assert(sizeof(void*) == 8 || !IsStdcall<void (*)()>::value,
              "the check tells __stdcall from __cdecl");
#define ETYKIETY_CHECK_STDCALL(entry)                               \
  static_assert(IsStdcall<decltype(ClientFunctions::entry)>::value, \
                #entry " is not bound as __stdcall");
ETYKIETY_CLIENT_FUNCTIONS(ETYKIETY_CHECK_STDCALL)
#undef ETYKIETY_CHECK_STDCALL

}  // namespace
