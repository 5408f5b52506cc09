// The tests' helpers that both systems share.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/test_support.h"

std::string EtykietyBinary() { return ETYKIETY_BINARY; }

std::string ReadFileBytes(const std::string& path) {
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

std::string RequiredVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    ADD_FAILURE() << name << " is not set: run the tests under tests/fbserver (scripts/test does)";
    return "";
  }
  return value;
}

}  // namespace

std::string TestServer::Host() { return RequiredVariable("ETYKIETY_TEST_HOST"); }
std::string TestServer::Password() { return RequiredVariable("ETYKIETY_TEST_PASSWORD"); }
std::string TestServer::Dir() { return RequiredVariable("ETYKIETY_TEST_DIR"); }

std::string Utf16Le(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}
