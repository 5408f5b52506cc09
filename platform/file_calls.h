#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Each system's calls on a file, made by the portable rules of file.cpp,
// file_hold.cpp and scratch_file.cpp, and defined in file_posix.cpp and
// file_win32.cpp. What a run does (which calls, in which order, the wait, the
// texts) is the rules'; these only make the call and say what came of it.
// A file is kept as an int: a POSIX descriptor, or a Windows handle as its
// 32-bit value (file_handle_win32.h); -1 is none. A call that a signal
// interrupts is made again.

/// A system's error code: errno, or GetLastError's; 0 is none.
using FileError = unsigned long;

/// The error of the last file call that failed on this thread.
FileError LastFileError() noexcept;

/// The system's text for an error (strerror, FormatMessageW).
std::u16string FileErrorText(FileError error);

/// Whether an error is the refusal of a file that another holds, which a
/// wait may end.
bool IsHeldElsewhere(FileError error) noexcept;

/// The error whose text says that a file is in use: EBUSY's ("Device or
/// resource busy"), ERROR_SHARING_VIOLATION's ("... being used by another
/// process").
FileError InUseError() noexcept;

/// Which file a descriptor or handle has open, as the system tells files
/// apart: device and inode on POSIX, volume serial and file index on Windows.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file open on `file`; false when the system cannot tell.
bool IdentityOfOpenFile(int file, FileIdentity& identity) noexcept;

/// The bytes by which the system opens a path: on POSIX the path's text by
/// ToUtf8KeepingBytes, so that a name that came from the system as bytes
/// outside UTF-8 is met again; Windows opens by the text itself (empty).
std::string SystemFileName(const std::u16string& path);

enum class FileAccess { kWrite, kReadWrite };

/// Opens the file at `path` (whose bytes are `name`) to be held, created when
/// missing. On Windows the open is the hold: it shares nothing, is taken by
/// TakeFile (file_hold.h), and empties the file when `empty`; on POSIX it
/// only opens, and HoldOpenedFile and EmptyOpenedFile follow. Throws Failure
/// "Cannot create file "<full path>". <system text>".
int OpenToHold(const std::u16string& path, const std::string& name, FileAccess access, bool empty);

/// Holds the file that OpenToHold opened, where the open did not: on POSIX
/// by an exclusive open-file-description lock over the whole file, taken by
/// TakeFile. Throws as TakeFile does.
void HoldOpenedFile(int file, const std::u16string& path);

/// Cuts away a held file's earlier bytes, where the open did not: on POSIX
/// to 0 bytes, leaving a device or a pipe, which has no length, as O_TRUNC
/// does. Throws Failure "Cannot create file "<full path>". <system text>".
void EmptyOpenedFile(int file, const std::u16string& path);

/// What one write or read may ask for at the most, which every system takes
/// whole: Windows counts in 32 bits, Linux stops short of 2 GiB.
inline constexpr size_t kLargestTransfer = size_t{1} << 30;

/// Writes at the file's position: how many of `bytes` the system wrote,
/// nothing on failure.
std::optional<size_t> WriteSome(int file, std::string_view bytes) noexcept;

/// Writes `bytes` (at most kLargestTransfer) at `offset`: how many the
/// system wrote, nothing on failure.
std::optional<size_t> WriteAt(int file, std::string_view bytes, size_t offset) noexcept;

/// Reads at most `size` bytes (at most kLargestTransfer) at `offset` into
/// `data`: how many the system read, 0 at the end of the file, nothing on
/// failure.
std::optional<size_t> ReadAt(int file, char* data, size_t size, size_t offset) noexcept;

/// Cuts the file to `length` bytes (it grows when shorter); false on failure.
/// Allocates nothing, so that a forced end may call it with the main thread
/// stopped or in a signal handler.
bool CutFile(int file, long long length) noexcept;

/// Whether the file may be longer than `length`, asked of the system only
/// where a cut at a file's own end costs (Windows, where wine makes one by
/// writing a byte past the end and cutting it again): on POSIX true without a
/// call. Nothing on failure.
std::optional<bool> MayBeLongerThan(int file, unsigned long long length) noexcept;

/// Whether a failed cut's error says that the file has no length to cut (a
/// device or a pipe on POSIX), which leaves it as it is.
bool HasNoLength(FileError error) noexcept;

/// Closes the file, which lets a hold go; false on failure (on POSIX an
/// interrupted close counts as done, since the descriptor is released then
/// anyway).
bool CloseFile(int file) noexcept;
