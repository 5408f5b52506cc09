#include "db/client_library.h"

#include <bit>

#include "db/client_functions.h"
#include "db/database_error.h"
#include "text/failure.h"
#include "platform/settings.h"
#include "text/utf.h"

std::string ClientLibrary::ConfiguredName() {
  if (auto setting = ReadSetting("ETYKIETY_CLIENT_LIBRARY")) return *setting;
  return DefaultClientLibraryName();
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
