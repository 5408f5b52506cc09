// Loading the client library: its name, a missing library, a missing entry point.
#include "db/client_library.h"

#include <gtest/gtest.h>

#include <string>

#include "db/database_error.h"
#include "tests/test_support.h"
#include "text/utf.h"

namespace {

// An empty setting counts as none: it gives the default name, just as a null one does.
TEST(ClientLibrarySetting, NameComesFromTheSettingElseTheDefault) {
  ScopedEnv env;
  env.Set("ETYKIETY_CLIENT_LIBRARY", nullptr);
  EXPECT_EQ(ClientLibrary::ConfiguredName(), "libfbclient.so.2");
  env.Set("ETYKIETY_CLIENT_LIBRARY", "");
  EXPECT_EQ(ClientLibrary::ConfiguredName(), "libfbclient.so.2");
  env.Set("ETYKIETY_CLIENT_LIBRARY", "/opt/fb/lib/libfbclient.so");
  EXPECT_EQ(ClientLibrary::ConfiguredName(), "/opt/fb/lib/libfbclient.so");
}

TEST(ClientLibrary, TheInstalledLibraryLoads) {
  const ClientLibrary library("libfbclient.so.2");
  EXPECT_EQ(library.Name(), "libfbclient.so.2");
}

// One name is left to the loader's search and one is a full path; both must give the same message,
// with the name exactly as it was passed in.
TEST(ClientLibrary, AMissingLibraryNamesTheNameTried) {
  for (const std::string name : {"libetykiety-no-such-client.so", "/nonexistent/gds32.dll"}) {
    try {
      ClientLibrary library(name);
      FAIL() << name << " loaded";
    } catch (const ClientError& error) {
      EXPECT_EQ(error.Message(), u"InterBase library " + FromUtf8(name) +
                                     u" not found in the path. Please install InterBase to use "
                                     u"this functionality");
    }
  }
}

// A library that loads but lacks a function must be told apart from one that is not found.
TEST(ClientLibrary, AMissingEntryPointGivesTheSystemsText) {
  // The C library loads fine but has none of the client's entry points.
  try {
    ClientLibrary library("libc.so.6");
    FAIL() << "libc.so.6 bound as a client library";
  } catch (const ClientError& error) {
    // Handlers are tried in order, so this one stands first to catch the "not found" error even if
    // the handler for Failure would accept it as well.
    FAIL() << "reported as not found: " << error.what();
  } catch (const Failure& error) {
    // Only part of the text is compared, because the loader puts the library's path before it, and
    // that differs between systems.
    EXPECT_NE(std::string(error.what()).find("undefined symbol: isc_attach_database"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
