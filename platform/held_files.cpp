#include "platform/held_files.h"

#include <array>
#include <cstddef>

namespace {

// A run holds one output file at a time (the first copy, then the saved
// label file); a file past the room is only waited for as any other.
struct HeldEntry {
  FileIdentity file;
  int holds = 0;
};
thread_local std::array<HeldEntry, 8> held{};

}  // namespace

void RememberHeldFile(FileIdentity file) noexcept {
  HeldEntry* free_entry = nullptr;
  for (HeldEntry& entry : held) {
    if (entry.holds > 0 && entry.file == file) {
      ++entry.holds;
      return;
    }
    if (entry.holds == 0 && free_entry == nullptr) free_entry = &entry;
  }
  if (free_entry != nullptr) *free_entry = HeldEntry{file, 1};
}

void ForgetHeldFile(FileIdentity file) noexcept {
  for (HeldEntry& entry : held) {
    if (entry.holds > 0 && entry.file == file) {
      --entry.holds;
      return;
    }
  }
}

bool IsHeldByThisThread(FileIdentity file) noexcept {
  for (const HeldEntry& entry : held) {
    if (entry.holds > 0 && entry.file == file) return true;
  }
  return false;
}
