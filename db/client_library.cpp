#include "db/client_library.h"

#include <bit>
#include <type_traits>

#include "db/database_error.h"
#include "db/private/client_api.h"
#include "platform/settings.h"
#include "text/failure.h"
#include "text/utf.h"

static_assert(std::is_same_v<ClientHandle, FB_API_HANDLE>,
              "ClientHandle must be the client API's handle type");

namespace {

#if defined(_WIN32)
constexpr char kDefaultName[] = "gds32.dll";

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
#else
constexpr char kDefaultName[] = "libfbclient.so.2";
#endif

}  // namespace

const char* ClientLibrary::DefaultName() { return kDefaultName; }

std::string ClientLibrary::ConfiguredName() {
  if (auto setting = ReadSetting("ETYKIETY_CLIENT_LIBRARY")) return *setting;
  return kDefaultName;
}

ClientLibrary::ClientLibrary(const std::string& name) {
  try {
    library_ = std::make_unique<DynamicLibrary>(name);
  } catch (const Failure&) {
    // The loader's reason is dropped on purpose: the user is told to install
    // the client, whatever made the load fail.
    throw ClientError(u"InterBase library " + FromUtf8(name) +
                      u" not found in the path. Please install InterBase to use this "
                      u"functionality");
  }
  auto functions = std::make_unique<ClientFunctions>();
#define ETYKIETY_BIND_ENTRY(entry) \
  functions->entry = std::bit_cast<decltype(functions->entry)>(library_->Symbol(#entry));
  ETYKIETY_CLIENT_FUNCTIONS(ETYKIETY_BIND_ENTRY)
#undef ETYKIETY_BIND_ENTRY
  functions_ = std::move(functions);
}

ClientLibrary::~ClientLibrary() = default;
