#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/file.h"
#include "platform/file_calls.h"
#include "platform/file_handle_win32.h"
#include "platform/file_hold.h"
#include "platform/system_error_text_win32.h"
#include "platform/wide_string_win32.h"

// The Windows file calls: CreateFileW with no sharing, which is the hold,
// WriteFile and ReadFile (at an offset through an OVERLAPPED), the cut by
// SetFilePointerEx and SetEndOfFile, and CloseHandle.

namespace {

// Whether a file that refused a handle is one this thread holds. A handle
// that only reads attributes gets in whatever the sharing.
bool HeldByThisThread(const std::u16string& path) noexcept {
  const HANDLE handle = CreateFileW(Wide(path), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  FileIdentity identity;
  const bool held =
      IdentityOfOpenFile(HandleToInt(handle), identity) && IsHeldByThisThread(identity);
  CloseHandle(handle);
  return held;
}

// A synchronous handle reads and writes at the offset an OVERLAPPED names.
OVERLAPPED At(size_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<unsigned long long>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
  return at;
}

}  // namespace

FileError LastFileError() noexcept { return GetLastError(); }

std::u16string FileErrorText(FileError error) { return SystemErrorText(error); }

bool IsHeldElsewhere(FileError error) noexcept {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

FileError InUseError() noexcept { return ERROR_SHARING_VIOLATION; }

bool IdentityOfOpenFile(int file, FileIdentity& identity) noexcept {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(IntToHandle(file), &information)) return false;
  identity = {information.dwVolumeSerialNumber,
              (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
  return true;
}

std::string SystemFileName(const std::u16string&) { return {}; }

// No sharing: nobody reads or writes the file while this handle has it.
// CREATE_ALWAYS empties the file only once the handle has it alone, so it is
// held from the first moment the forced end knows it; OPEN_ALWAYS keeps the
// bytes.
int OpenToHold(const std::u16string& path, const std::string&, FileAccess access, bool empty) {
  // An empty path is no file at all.
  if (path.empty()) ThrowCannotCreateFile(path, ERROR_PATH_NOT_FOUND);
  const DWORD rights = access == FileAccess::kWrite ? GENERIC_WRITE : GENERIC_READ | GENERIC_WRITE;
  const DWORD disposition = empty ? CREATE_ALWAYS : OPEN_ALWAYS;
  HANDLE handle = INVALID_HANDLE_VALUE;
  TakeFile(
      path,
      [&]() -> FileError {
        handle = CreateFileW(Wide(path), rights, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        return handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
      },
      [&] { return HeldByThisThread(path); });
  return HandleToInt(handle);
}

// The open held the file and emptied it.
void HoldOpenedFile(int, const std::u16string&) {}
void EmptyOpenedFile(int, const std::u16string&) {}

std::optional<size_t> WriteSome(int file, std::string_view bytes) noexcept {
  const DWORD chunk = static_cast<DWORD>(std::min(bytes.size(), kLargestTransfer));
  DWORD count = 0;
  if (!WriteFile(IntToHandle(file), bytes.data(), chunk, &count, nullptr)) return std::nullopt;
  return count;
}

std::optional<size_t> WriteAt(int file, std::string_view bytes, size_t offset) noexcept {
  DWORD count = 0;
  OVERLAPPED at = At(offset);
  if (!WriteFile(IntToHandle(file), bytes.data(), static_cast<DWORD>(bytes.size()), &count, &at)) {
    return std::nullopt;
  }
  return count;
}

std::optional<size_t> ReadAt(int file, char* data, size_t size, size_t offset) noexcept {
  DWORD count = 0;
  OVERLAPPED at = At(offset);
  if (!ReadFile(IntToHandle(file), data, static_cast<DWORD>(size), &count, &at)) {
    // Reading at or past the end of the file.
    if (GetLastError() != ERROR_HANDLE_EOF) return std::nullopt;
    count = 0;
  }
  return count;
}

bool CutFile(int file, long long length) noexcept {
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(length);
  return SetFilePointerEx(IntToHandle(file), end, nullptr, FILE_BEGIN) &&
         SetEndOfFile(IntToHandle(file));
}

std::optional<bool> MayBeLongerThan(int file, unsigned long long length) noexcept {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(IntToHandle(file), &size)) return std::nullopt;
  return size.QuadPart > static_cast<LONGLONG>(length);
}

bool HasNoLength(FileError) noexcept { return false; }

bool CloseFile(int file) noexcept { return CloseHandle(IntToHandle(file)) != FALSE; }

std::u16string FullPath(const std::u16string& path) {
  if (path.empty()) return path;
  // GetFullPathNameW resolves "." and ".." by the text as ResolveDots does,
  // with the rest of Windows' rules: "\" and "/" both, a drive's own current
  // directory, UNC and device paths, trailing dots and spaces.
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

bool EmptyFileUnlessHeld(const std::u16string& path) noexcept {
  if (path.empty()) return false;
  // Sharing as a reader that lets others write would: a run of the program
  // writing the file refuses it, a program that only looks at it does not.
  HANDLE handle =
      CreateFileW(Wide(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  return CloseHandle(handle) != FALSE;
}
