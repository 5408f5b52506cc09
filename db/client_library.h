#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/dynamic_library.h"

/// A handle of the client library (attachment, transaction, statement): an
/// unsigned 32-bit number on 64-bit systems, a pointer on 32-bit ones, as the
/// client API declares it. 0 means none.
using ClientHandle = std::conditional_t<sizeof(void*) == 8, unsigned int, void*>;

/// The bound entry points; defined in db/private/client_api.h, which only the
/// data layer's sources include.
struct ClientFunctions;

/// The InterBase/Firebird client library, loaded at run time, with every entry
/// point the data layer calls bound once. Owns the loaded library; connections
/// hold a reference to it and must not outlive it.
class ClientLibrary {
 public:
  /// The name to load: the setting ETYKIETY_CLIENT_LIBRARY (a name or a path),
  /// else the platform's default (libfbclient.so.2; gds32.dll on Windows).
  static std::string ConfiguredName();
  /// The client library's usual name on this platform.
  static const char* DefaultName();

  /// Loads the library and binds its entry points. Throws ClientError
  /// "InterBase library <name> not found in the path. Please install InterBase
  /// to use this functionality" when it cannot be loaded, and Failure with the
  /// system's text when it lacks an entry point.
  explicit ClientLibrary(const std::string& name = ConfiguredName());
  ~ClientLibrary();
  ClientLibrary(const ClientLibrary&) = delete;
  ClientLibrary& operator=(const ClientLibrary&) = delete;

  const std::string& Name() const { return library_->Name(); }
  const ClientFunctions& Functions() const { return *functions_; }

 private:
  std::unique_ptr<DynamicLibrary> library_;
  std::unique_ptr<ClientFunctions> functions_;
};
