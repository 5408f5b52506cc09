#include "platform/scratch_file.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/file_open_win32.h"
#include "text/failure.h"

namespace {

// Closes the handle at the end of a cycle, which lets other handles have the file.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { CloseHandle(handle_); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// A synchronous handle reads and writes at the offset an OVERLAPPED names.
OVERLAPPED At(size_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<unsigned long long>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
  return at;
}

}  // namespace

ScratchFile::ScratchFile(std::u16string path) : path_(std::move(path)) {}

void ScratchFile::Cycle(std::string_view bytes, std::string& stored) const {
  // No sharing from the write to the end of the read-back: another run, or a
  // program that has the file open, makes this one wait.
  const Handle file(OpenUnshared(path_, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS));

  for (size_t done = 0; done < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD count = 0;
    OVERLAPPED at = At(done);
    if (!WriteFile(file.Get(), bytes.data() + done, chunk, &count, &at) || count == 0) {
      throw Failure(u"Stream write error");
    }
    done += count;
  }

  // One byte more than was written is asked for: a file that gives it was
  // longer than this value and is cut to it.
  const size_t asked = bytes.size() + 1;
  stored.resize(asked);
  size_t length = 0;
  for (;;) {
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(asked - length, 1u << 30));
    DWORD count = 0;
    OVERLAPPED at = At(length);
    if (!ReadFile(file.Get(), stored.data() + length, wanted, &count, &at)) {
      // Reading at or past the end of the file.
      if (GetLastError() != ERROR_HANDLE_EOF) throw Failure(u"Stream read error");
      count = 0;
    }
    length += count;
    if (count < wanted || length == asked) break;
  }
  // No other handle has had the file from the write to here: reading back
  // fewer bytes than were written, or others, comes from a file that does not
  // keep them (a device such as NUL, a handle that reads elsewhere than it is
  // asked), and the value would come out cut, empty or another's.
  if (length < bytes.size() || std::string_view(stored).substr(0, bytes.size()) != bytes) {
    throw Failure(u"Stream read error");
  }
  if (length > bytes.size()) {
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(bytes.size());
    if (!SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.Get())) {
      throw Failure(u"Stream write error");
    }
    length = bytes.size();
  }
  stored.resize(length);
}
