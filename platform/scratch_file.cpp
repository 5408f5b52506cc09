#include "platform/scratch_file.h"

#include <algorithm>
#include <utility>

#include "platform/held_scratch_file.h"
#include "text/failure.h"
#include "text/utf.h"

namespace {

void CycleThrough(const HeldScratchFile& file, std::string_view bytes, std::string& stored) {
  constexpr size_t kLargest = HeldScratchFile::kLargestTransfer;

  for (size_t done = 0; done < bytes.size();) {
    const std::optional<size_t> count = file.WriteAt(bytes.substr(done, kLargest), done);
    if (!count || *count == 0) throw Failure(u"Stream write error");
    done += *count;
  }

  // One byte more than was written is asked for: a file that gives it was
  // longer than this value and is cut to it; a short read of a regular file
  // is its end, so a value takes one read.
  const size_t asked = bytes.size() + 1;
  stored.resize(asked);
  size_t length = 0;
  for (;;) {
    const size_t wanted = std::min(asked - length, kLargest);
    const std::optional<size_t> count = file.ReadAt(stored.data() + length, wanted, length);
    if (!count) throw Failure(u"Stream read error");
    length += *count;
    if (*count < wanted || length == asked) break;
  }
  // Held from the write to here: reading back fewer bytes than were written
  // comes from a file that does not keep them (a device such as /dev/null or
  // NUL), and the value would come out cut or empty. Where no other handle
  // can have had the file meanwhile, other bytes come from one that reads
  // elsewhere than it is asked, and the value would be another's.
  if (length < bytes.size() ||
      (HeldScratchFile::kKeepsEveryOtherHandleOut &&
       std::string_view(stored).substr(0, bytes.size()) != bytes)) {
    throw Failure(u"Stream read error");
  }
  if (length > bytes.size()) {
    if (!file.CutTo(bytes.size())) throw Failure(u"Stream write error");
    length = bytes.size();
  }
  stored.resize(length);
}

}  // namespace

ScratchFile::ScratchFile(std::u16string path)
    : path_(std::move(path)), name_(ToUtf8KeepingBytes(path_)) {}

ScratchFile::~ScratchFile() = default;

void ScratchFile::Cycle(std::string_view bytes, std::string& stored) {
  if (!keep_held_) {
    CycleThrough(HeldScratchFile(path_, name_), bytes, stored);
    return;
  }
  if (!held_) held_ = std::make_unique<HeldScratchFile>(path_, name_);
  CycleThrough(*held_, bytes, stored);
}

void ScratchFile::LetGo() noexcept {
  keep_held_ = false;
  held_.reset();
}
