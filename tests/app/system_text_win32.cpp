// Prints the system's text for each Windows error code given, one line each,
// in UTF-8: what the program's file messages end with in the locale it runs
// in. The job's tables run the Windows programs under wine from the Linux
// tests, which ask it for the texts they expect
// (tests/app/program_under_test_wine.cpp).
//
//   etykiety_system_text.exe CODE...
#include <cstdio>
#include <cstdlib>

#include "platform/system_error_text_win32.h"
#include "text/utf.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string text = ToUtf8(SystemErrorText(std::strtoul(argv[i], nullptr, 10)));
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
