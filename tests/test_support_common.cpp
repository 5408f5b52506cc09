// The tests' helpers that both systems share.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/test_support.h"

// Gives the tests the program's path, whole-file reads and writes, UTF-16LE bytes, and the
// settings of the Firebird server they run against. Each server setting goes through one lookup,
// which asks for the chosen version first and then reads the environment variable with that
// version's prefix. A missing setting or an unknown server name is recorded as a test failure, not
// thrown, so the caller goes on with a fallback value.
std::string EtykietyBinary() { return ETYKIETY_BINARY; }

std::string ReadFileBytes(const std::string& path) {
  // A file that can't be opened reads as an empty string, just as an empty file does; FileExists
  // tells the two apart.
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

namespace {

// The variable of the chosen server: ETYKIETY_TEST_<item>, or for Firebird 4
// ETYKIETY_TEST4_<item>, as tests/fbserver names them.
std::string ServerVariable(const std::string& item) {
  const std::string name =
      std::string(TestServer::Version() == 4 ? "ETYKIETY_TEST4_" : "ETYKIETY_TEST_") + item;
  const char* value = std::getenv(name.c_str());
  if (value == nullptr || *value == '\0') {
    ADD_FAILURE() << name << " is not set: run the tests under tests/fbserver"
                  << (TestServer::Version() == 4 ? " --firebird 4" : "") << " (scripts/test does)";
    return "";
  }
  return value;
}

}  // namespace

int TestServer::Version() {
  const char* chosen = std::getenv("ETYKIETY_TEST_SERVER");
  const std::string name = chosen != nullptr ? chosen : "";
  if (name == "firebird4") return 4;
  if (!name.empty() && name != "firebird3") {
    ADD_FAILURE() << "ETYKIETY_TEST_SERVER is \"" << name << "\"; it names firebird3 or firebird4";
  }
  // Unset, empty and unknown names all end here, the last after its recorded failure.
  return 3;
}

std::string TestServer::Host() { return ServerVariable("HOST"); }
std::string TestServer::Password() { return ServerVariable("PASSWORD"); }
std::string TestServer::Dir() { return ServerVariable("DIR"); }
std::string TestServer::Pid() { return ServerVariable("SERVER_PID"); }

std::string Utf16Le(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    // Low byte first: U+0105 becomes 05 01. No byte order mark is added.
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}
