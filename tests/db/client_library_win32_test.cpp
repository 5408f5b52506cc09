// Loading the client library on Windows: its name, a missing library, a
// missing entry point, and the stand-in gds32.dll that binds in full.
#include "db/client_library.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "db/database_error.h"
#include "platform/system_error_text_win32.h"
#include "tests/test_support.h"
#include "text/utf.h"

namespace {

TEST(ClientLibrarySetting, NameComesFromTheSettingElseGds32) {
  ScopedEnv env;
  env.Set("ETYKIETY_CLIENT_LIBRARY", nullptr);
  EXPECT_EQ(ClientLibrary::ConfiguredName(), "gds32.dll");
  env.Set("ETYKIETY_CLIENT_LIBRARY", "");
  EXPECT_EQ(ClientLibrary::ConfiguredName(), "gds32.dll");
  env.Set("ETYKIETY_CLIENT_LIBRARY", "fbclient.dll");
  EXPECT_EQ(ClientLibrary::ConfiguredName(), "fbclient.dll");
}

TEST(ClientLibrary, TheStandInLibraryBindsEveryEntryPoint) {
  const ClientLibrary library(GDS32_DOUBLE_PATH);
  EXPECT_EQ(library.Name(), GDS32_DOUBLE_PATH);
}

TEST(ClientLibrary, AMissingLibraryNamesTheNameTried) {
  // (Not "gds32.dll": the stand-in one is loaded in this process already, and
  // a name alone finds a module that is loaded.)
  for (const std::string name : {"etykiety-no-such-client.dll", "C:\\nonexistent\\gds32.dll"}) {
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

TEST(ClientLibrary, AMissingEntryPointGivesTheSystemsText) {
  // The system's own DLL loads fine but has none of the client's entry points.
  try {
    ClientLibrary library("kernel32.dll");
    FAIL() << "kernel32.dll bound as a client library";
  } catch (const ClientError& error) {
    FAIL() << "reported as not found: " << error.what();
  } catch (const Failure& error) {
    EXPECT_EQ(error.Message(),
              u"kernel32.dll: isc_attach_database: " + SystemErrorText(ERROR_PROC_NOT_FOUND));
  }
}

}  // namespace
