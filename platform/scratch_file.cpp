#include "platform/scratch_file.h"

#include <algorithm>

#include "platform/file_calls.h"
#include "text/failure.h"

// One cycle's handle on the scratch file: opened for reading and writing,
// created when missing and never emptied first, and held exclusively against
// every other run (file_hold.h) from construction to destruction, whose close
// lets it go. Throws as ScratchFile::Cycle says when it cannot be had.
class HeldScratchFile {
 public:
  HeldScratchFile(const std::u16string& path, const std::string& name)
      : fd_(OpenToHold(path, name, FileAccess::kReadWrite, false)) {
    try {
      HoldOpenedFile(fd_, path);
    } catch (...) {
      CloseFile(fd_);
      throw;
    }
  }
  ~HeldScratchFile() { CloseFile(fd_); }
  HeldScratchFile(const HeldScratchFile&) = delete;
  HeldScratchFile& operator=(const HeldScratchFile&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

namespace {

// One value's cycle; true when the file was longer than the value, which the
// caller cuts it to.
bool CycleThrough(const HeldScratchFile& file, std::string_view bytes, std::string& stored) {
  for (size_t done = 0; done < bytes.size();) {
    const std::optional<size_t> count =
        WriteAt(file.fd(), bytes.substr(done, kLargestTransfer), done);
    if (!count || *count == 0) throw Failure(u"Stream write error");
    done += *count;
  }

  // One byte more than was written is asked for: a file that gives it was
  // longer than this value; a short read of a regular file is its end, so a
  // value takes one read.
  const size_t asked = bytes.size() + 1;
  stored.resize(asked);
  size_t length = 0;
  for (;;) {
    const size_t wanted = std::min(asked - length, kLargestTransfer);
    const std::optional<size_t> count = ReadAt(file.fd(), stored.data() + length, wanted, length);
    if (!count) throw Failure(u"Stream read error");
    length += *count;
    if (*count < wanted || length == asked) break;
  }
  // Held from the write to here: reading back fewer bytes than were written
  // comes from a file that does not keep them (a device such as /dev/null or
  // NUL), and the value would come out cut or empty. The bytes that come back
  // are the value, whatever they are.
  if (length < bytes.size()) throw Failure(u"Stream read error");
  stored.resize(bytes.size());
  return length > bytes.size();
}

void CutTo(const HeldScratchFile& file, size_t length) {
  if (!CutFile(file.fd(), static_cast<long long>(length))) throw Failure(u"Stream write error");
}

}  // namespace

ScratchFile::ScratchFile(std::u16string path)
    : path_(std::move(path)), name_(SystemFileName(path_)) {}

ScratchFile::~ScratchFile() = default;

void ScratchFile::Cycle(std::string_view bytes, std::string& stored) {
  const HeldScratchFile file(path_, name_);
  if (CycleThrough(file, bytes, stored)) CutTo(file, bytes.size());
}

void ScratchFile::CycleAll(std::span<const std::string> values, std::span<std::string> stored) {
  if (values.empty()) return;
  // The last value at offset 0, where the file is to hold it once cut.
  batch_.assign(values.back());
  for (size_t i = 0; i + 1 < values.size(); ++i) batch_ += values[i];
  const HeldScratchFile file(path_, name_);
  const bool longer = CycleThrough(file, batch_, read_back_);
  size_t at = values.back().size();
  for (size_t i = 0; i + 1 < values.size(); ++i) {
    stored[i].assign(read_back_, at, values[i].size());
    at += values[i].size();
  }
  stored[values.size() - 1].assign(read_back_, 0, values.back().size());
  if (longer || batch_.size() > values.back().size()) CutTo(file, values.back().size());
}
