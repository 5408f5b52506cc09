#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "text/code_page.h"

namespace {

// Bytes that the published tables leave unassigned but the system's tables
// give a character: one of the private use area, or in 1255 the point holam
// haser for vav. The program keeps the published tables on both systems (such
// a byte reads as the control character of its value); either way the byte
// is written back unchanged.
std::map<std::pair<int, unsigned>, char16_t> SystemOnlyCharacters() {
  std::map<std::pair<int, unsigned>, char16_t> characters;
  const auto run = [&](int page, unsigned first, unsigned last, char16_t character) {
    for (unsigned byte = first; byte <= last; ++byte) {
      characters[{page, byte}] = static_cast<char16_t>(character + (byte - first));
    }
  };
  run(874, 0xDB, 0xDE, u'\uF8C1');
  run(874, 0xFC, 0xFF, u'\uF8C5');
  run(1253, 0xAA, 0xAA, u'\uF8F9');
  run(1253, 0xD2, 0xD2, u'\uF8FA');
  run(1253, 0xFF, 0xFF, u'\uF8FB');
  run(1255, 0xCA, 0xCA, u'\u05BA');
  run(1255, 0xD9, 0xDF, u'\uF88D');
  run(1255, 0xFB, 0xFC, u'\uF894');
  run(1255, 0xFF, 0xFF, u'\uF896');
  run(1257, 0xA1, 0xA1, u'\uF8FC');
  run(1257, 0xA5, 0xA5, u'\uF8FD');
  return characters;
}

// The system's own tables, read one byte at a time, against the program's.
TEST(CodePage, EveryByteMatchesTheSystemsTableButTheUnassignedOnes) {
  const auto system_only = SystemOnlyCharacters();
  for (int number : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
    SCOPED_TRACE(number);
    const CodePage& page = CodePage::ForNumber(number);
    for (unsigned byte = 0; byte < 256; ++byte) {
      const char in = static_cast<char>(byte);
      wchar_t out[4] = {};
      ASSERT_EQ(MultiByteToWideChar(static_cast<UINT>(number), 0, &in, 1, out, 4), 1) << byte;
      const auto special = system_only.find({number, byte});
      const char16_t expected = special != system_only.end()
                                    ? special->second
                                    : page.DecodeByte(static_cast<unsigned char>(byte));
      EXPECT_EQ(static_cast<char16_t>(out[0]), expected) << "byte " << byte;
      if (special != system_only.end()) {
        EXPECT_EQ(page.DecodeByte(static_cast<unsigned char>(byte)), static_cast<char16_t>(byte));
      }
    }
  }
}

}  // namespace
