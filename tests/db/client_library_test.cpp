// Loading the client library: its name, a missing library, a missing entry point.
#include "db/client_library.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "db/database_error.h"
#include "platform/utf.h"

namespace {

class ClientLibrarySetting : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("ETYKIETY_CLIENT_LIBRARY");
    if (old != nullptr) saved_ = old;
    had_ = old != nullptr;
  }
  void TearDown() override {
    if (had_) {
      setenv("ETYKIETY_CLIENT_LIBRARY", saved_.c_str(), 1);
    } else {
      unsetenv("ETYKIETY_CLIENT_LIBRARY");
    }
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST_F(ClientLibrarySetting, NameComesFromTheSettingElseTheDefault) {
  unsetenv("ETYKIETY_CLIENT_LIBRARY");
  EXPECT_EQ(ClientLibrary::ConfiguredName(), "libfbclient.so.2");
  setenv("ETYKIETY_CLIENT_LIBRARY", "", 1);
  EXPECT_EQ(ClientLibrary::ConfiguredName(), "libfbclient.so.2");
  setenv("ETYKIETY_CLIENT_LIBRARY", "/opt/fb/lib/libfbclient.so", 1);
  EXPECT_EQ(ClientLibrary::ConfiguredName(), "/opt/fb/lib/libfbclient.so");
}

TEST(ClientLibrary, TheInstalledLibraryLoads) {
  const ClientLibrary library("libfbclient.so.2");
  EXPECT_EQ(library.Name(), "libfbclient.so.2");
}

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

TEST(ClientLibrary, AMissingEntryPointGivesTheSystemsText) {
  // The C library loads fine but has none of the client's entry points.
  try {
    ClientLibrary library("libc.so.6");
    FAIL() << "libc.so.6 bound as a client library";
  } catch (const ClientError& error) {
    FAIL() << "reported as not found: " << error.what();
  } catch (const Failure& error) {
    EXPECT_NE(std::string(error.what()).find("undefined symbol: isc_attach_database"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
