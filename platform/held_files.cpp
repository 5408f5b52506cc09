#include "platform/held_files.h"

#include <array>
#include <cstddef>

namespace {

// A run holds one output file at a time (the first copy, then the saved
// label file); a file past the room is only waited for as any other.
struct HeldEntry {
  int fd = -1;
  int holds = 0;
};
thread_local std::array<HeldEntry, 8> held{};

}  // namespace

void RememberHeldFile(int fd) noexcept {
  HeldEntry* free_entry = nullptr;
  for (HeldEntry& entry : held) {
    if (entry.holds > 0 && entry.fd == fd) {
      ++entry.holds;
      return;
    }
    if (entry.holds == 0 && free_entry == nullptr) free_entry = &entry;
  }
  if (free_entry != nullptr) *free_entry = HeldEntry{fd, 1};
}

void ForgetHeldFile(int fd) noexcept {
  for (HeldEntry& entry : held) {
    if (entry.holds > 0 && entry.fd == fd) {
      --entry.holds;
      return;
    }
  }
}

bool IsHeldByThisThread(FileIdentity file) noexcept {
  for (const HeldEntry& entry : held) {
    FileIdentity identity;
    if (entry.holds > 0 && IdentityOfOpenFile(entry.fd, identity) && identity == file) return true;
  }
  return false;
}
