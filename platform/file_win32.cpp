#include "platform/file.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/file_failure.h"
#include "platform/file_handle_win32.h"
#include "platform/file_open_win32.h"
#include "platform/file_wait.h"
#include "platform/system_error_text_win32.h"
#include "platform/wide_string_win32.h"
#include "text/failure.h"

namespace {

bool HeldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Whether a file that refused a handle is one this thread holds. A handle
// that only reads attributes gets in whatever the sharing.
bool HeldByThisThread(const std::u16string& path) noexcept {
  const HANDLE handle = CreateFileW(Wide(path), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  FileIdentity identity;
  const bool held =
      IdentityOfOpenFile(HandleToInt(handle), identity) && IsHeldByThisThread(identity);
  CloseHandle(handle);
  return held;
}

}  // namespace

bool IdentityOfOpenFile(int fd, FileIdentity& identity) noexcept {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(IntToHandle(fd), &information)) return false;
  identity = {information.dwVolumeSerialNumber,
              (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
  return true;
}

HANDLE OpenUnshared(const std::u16string& path, DWORD access, DWORD disposition) {
  if (path.empty()) {
    ThrowFileFailure(u"Cannot create file ", path, SystemErrorText(ERROR_PATH_NOT_FOUND));
  }
  DWORD error = ERROR_SUCCESS;
  HANDLE handle = INVALID_HANDLE_VALUE;
  const auto open = [&] {
    // No sharing: nobody reads or writes the file while this handle has it.
    handle = CreateFileW(Wide(path), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    return !HeldByAnother(error);
  };
  // Still held after the wait, or held by this thread, which no wait frees.
  if (!open()) {
    if (HeldByThisThread(path) || !RetryWhileHeld(open)) error = ERROR_SHARING_VIOLATION;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    ThrowFileFailure(u"Cannot create file ", path, SystemErrorText(error));
  }
  return handle;
}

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

OutputFile OutputFile::Create(const std::u16string& path, OnForcedEnd forced_end,
                              EarlierBytes earlier) {
  // CREATE_ALWAYS empties the file only once the handle has it alone, so it
  // is held from the first moment the forced end knows it; OPEN_ALWAYS keeps
  // the bytes to be overwritten.
  const DWORD disposition = earlier == EarlierBytes::kEmptied ? CREATE_ALWAYS : OPEN_ALWAYS;
  OutputFile file(HandleToInt(OpenUnshared(path, GENERIC_WRITE, disposition)), false, forced_end,
                  earlier);
  file.TellForcedEndTheHandle();
  file.RememberAsHeld();
  file.TellForcedEndThePath(path);
  return file;
}

void OutputFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD count = 0;
    if (!WriteFile(IntToHandle(fd_), bytes.data(), chunk, &count, nullptr) || count == 0) {
      throw Failure(u"Stream write error");
    }
    bytes.remove_prefix(count);
    written_ += count;
  }
}

bool CutToEmpty(HANDLE handle) noexcept {
  LARGE_INTEGER start{};
  return SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}

void OutputFile::Discard() noexcept {
  if (fd_ != -1 && !is_standard_output_) CutToEmpty(IntToHandle(fd_));
  Release();
}

bool OutputFile::CutToWritten() noexcept {
  const HANDLE handle = IntToHandle(fd_);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size)) return false;
  // Only a longer file is cut: SetEndOfFile at the file's own end is no cut,
  // and wine makes one by writing a byte past it and cutting it again.
  if (size.QuadPart <= static_cast<LONGLONG>(written_)) return true;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(written_);
  return SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}


bool OutputFile::ReleaseHandle() noexcept {
  if (fd_ == -1) return true;
  const bool ok = CloseHandle(IntToHandle(fd_)) != FALSE;
  fd_ = -1;
  return ok;
}

bool EmptyFileUnlessHeld(const std::u16string& path) noexcept {
  if (path.empty()) return false;
  // Sharing as a reader that lets others write would: a run of the program
  // writing the file refuses it, a program that only looks at it does not.
  HANDLE handle = CreateFileW(Wide(path), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  return CloseHandle(handle) != FALSE;
}
