#include "platform/held_scratch_file.h"

#include <windows.h>

#include "platform/file_handle_win32.h"
#include "platform/file_open_win32.h"

namespace {

// A synchronous handle reads and writes at the offset an OVERLAPPED names.
OVERLAPPED At(size_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<unsigned long long>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
  return at;
}

}  // namespace

// No sharing from the write to the end of the read-back: another run, or a
// program that has the file open, makes this one wait.
HeldScratchFile::HeldScratchFile(const std::u16string& path, const std::string&)
    : fd_(HandleToInt(OpenUnshared(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS))) {}

// Closing lets other handles have the file.
HeldScratchFile::~HeldScratchFile() { CloseHandle(IntToHandle(fd_)); }

std::optional<size_t> HeldScratchFile::WriteAt(std::string_view bytes, size_t offset) const {
  DWORD count = 0;
  OVERLAPPED at = At(offset);
  if (!WriteFile(IntToHandle(fd_), bytes.data(), static_cast<DWORD>(bytes.size()), &count, &at)) {
    return std::nullopt;
  }
  return count;
}

std::optional<size_t> HeldScratchFile::ReadAt(char* data, size_t size, size_t offset) const {
  DWORD count = 0;
  OVERLAPPED at = At(offset);
  if (!ReadFile(IntToHandle(fd_), data, static_cast<DWORD>(size), &count, &at)) {
    // Reading at or past the end of the file.
    if (GetLastError() != ERROR_HANDLE_EOF) return std::nullopt;
    count = 0;
  }
  return count;
}

bool HeldScratchFile::CutTo(size_t length) const {
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(length);
  return SetFilePointerEx(IntToHandle(fd_), end, nullptr, FILE_BEGIN) &&
         SetEndOfFile(IntToHandle(fd_));
}
