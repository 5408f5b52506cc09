// Prints the system's text of each Windows error code given, a line each, as
// "CODE TEXT" in UTF-8, without the CR LF that ends it: the texts that the
// fault sweep expects in a failed run's message, as the wine prefix and the
// locale of the run give them.
#include <windows.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const DWORD code = static_cast<DWORD>(std::strtoul(argv[i], nullptr, 10));
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) return 1;
    std::wstring wide(text, length);
    LocalFree(text);
    while (!wide.empty() && wide.back() <= L' ') wide.pop_back();
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes,
                        nullptr, nullptr);
    out += argv[i];
    out += ' ';
    out += utf8;
    out += '\n';
  }
  DWORD written = 0;
  return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()),
                   &written, nullptr) &&
                 written == out.size()
             ? 0
             : 1;
}
