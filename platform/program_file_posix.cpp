/*
 * Finds the program's path through the /proc/self/exe link, else from argv0.
 */
#include <unistd.h>

#include <array>

#include "platform/program_file.h"
#include "text/utf.h"

std::u16string ProgramFilePath(const char* argv0) {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  // readlink adds no terminating null, so length bounds the view.
  if (length > 0) return FromUtf8(std::string_view(buffer.data(), static_cast<size_t>(length)));
  return FromUtf8(argv0 != nullptr ? argv0 : "");
}
