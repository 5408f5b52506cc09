#include <iconv.h>
#include <cerrno>

#include <gtest/gtest.h>

#include "text/code_page.h"

namespace {

constexpr int kPages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// glibc's reading of one byte, or nothing when glibc leaves the byte unassigned.
std::optional<std::u16string> IconvDecodeByte(iconv_t cd, unsigned char byte) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[1] = {static_cast<char>(byte)};
  char out[16];
  char* in_ptr = in;
  char* out_ptr = out;
  size_t in_left = 1, out_left = sizeof out;
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
    EXPECT_EQ(errno, EILSEQ) << "byte " << int{byte};
    return std::nullopt;
  }
  // CP1255 and CP1258 hold a base letter back to combine it; flush it out.
  iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
  std::u16string text;
  for (char* p = out; p + 1 < out_ptr; p += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                  static_cast<unsigned char>(p[1]) << 8);
  }
  return text;
}

TEST(CodePage, EveryAssignedByteMatchesIconv) {
  for (int number : kPages) {
    SCOPED_TRACE(number);
    const CodePage& page = CodePage::ForNumber(number);
    EXPECT_EQ(page.Number(), number);
    iconv_t cd = iconv_open("UTF-16LE", ("WINDOWS-" + std::to_string(number)).c_str());
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int assigned = 0;
    for (unsigned byte = 0; byte < 256; ++byte) {
      auto expected = IconvDecodeByte(cd, static_cast<unsigned char>(byte));
      const char16_t unit = page.DecodeByte(static_cast<unsigned char>(byte));
      if (expected) {
        ++assigned;
        EXPECT_EQ(std::u16string(1, unit), *expected) << "byte " << byte;
      } else {
        // Unassigned bytes are the control character of the same value.
        EXPECT_EQ(unit, static_cast<char16_t>(byte)) << "byte " << byte;
      }
    }
    EXPECT_GE(assigned, 200);
    iconv_close(cd);
  }
}

}  // namespace
