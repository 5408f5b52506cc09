#include "platform/file.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "text/failure.h"
#include "platform/file_handle_win32.h"
#include "platform/system_error_text_win32.h"
#include "platform/wide_string_win32.h"

namespace {

[[noreturn]] void ThrowFileFailure(const char16_t* what, const std::u16string& path, DWORD error) {
  std::u16string message(what);
  message.append(u"\"").append(FullPath(path)).append(u"\". ").append(SystemErrorText(error));
  throw Failure(std::move(message));
}

}  // namespace

std::u16string FullPath(const std::u16string& path) {
  if (path.empty()) return path;
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameW(Wide(path), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return path;
    // Too small a buffer: the length asked for counts the terminating null.
    if (length < buffer.size()) return FromWide(buffer.data(), length);
    buffer.resize(length);
  }
}

OutputFile OutputFile::Open(const std::u16string& path, bool truncate) {
  // No sharing: nobody reads or writes the file while it is being written.
  // An empty path is no file at all; CreateFileW is not asked about it.
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_PATH_NOT_FOUND;
  if (!path.empty()) {
    handle = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr,
                         truncate ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = GetLastError();
  }
  if (handle == INVALID_HANDLE_VALUE) ThrowFileFailure(u"Cannot create file ", path, error);
  return OutputFile(HandleToInt(handle), !truncate);
}

void OutputFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD count = 0;
    if (!WriteFile(IntToHandle(fd_), bytes.data(), chunk, &count, nullptr) || count == 0) {
      throw Failure(u"Stream write error");
    }
    written_ += count;
    bytes.remove_prefix(count);
  }
}

bool OutputFile::Release() noexcept {
  if (fd_ == -1) return true;
  HANDLE handle = IntToHandle(fd_);
  bool ok = true;
  // A rewritten file keeps exactly the bytes of this cycle.
  if (cut_on_close_) {
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(written_);
    ok = SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
  }
  if (!CloseHandle(handle)) ok = false;
  fd_ = -1;
  return ok;
}

std::string ReadWholeFile(const std::u16string& path) {
  // Other readers are allowed, writers are not.
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_PATH_NOT_FOUND;
  if (!path.empty()) {
    handle = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    error = GetLastError();
  }
  if (handle == INVALID_HANDLE_VALUE) ThrowFileFailure(u"Cannot open file ", path, error);

  std::string content;
  LARGE_INTEGER size{};
  // Asked for one byte more than its size: a short read is then its end.
  const size_t chunk = GetFileSizeEx(handle, &size) && size.QuadPart < (1LL << 30)
                           ? static_cast<size_t>(size.QuadPart) + 1
                           : 65536;
  size_t length = 0;
  for (;;) {
    content.resize(length + chunk);
    DWORD count = 0;
    if (!ReadFile(handle, content.data() + length, static_cast<DWORD>(chunk), &count, nullptr)) {
      CloseHandle(handle);
      throw Failure(u"Stream read error");
    }
    length += count;
    if (count < chunk) break;
  }
  content.resize(length);
  CloseHandle(handle);
  return content;
}
