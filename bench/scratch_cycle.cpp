// The floor of the Cyrillic recovery: the system calls that recoveries cannot
// do without, and nothing else. For each group of PER_HOLD value sizes (one
// value, the atomic cycle of one recovery; or the values the program recovers
// at once) it opens the scratch file for reading and writing without
// emptying it (creating it when missing) and takes the exclusive lock over
// it; for each value it writes that many bytes from offset 0 and reads back
// one byte more than that from offset 0; then it cuts the file to the last
// value's length when the last read showed it was longer, and closes it
// (which lets the lock go).
//
// Usage:
//   scratch_cycle SCRATCH SIZES [GROWTH [PER_HOLD [RUNS]]]
//
//   SCRATCH  the scratch file to cycle, in the folder the program's scratch file is in
//   SIZES    a text file of value sizes in bytes, whitespace-separated, one cycle each
//            in this order
//   GROWTH   bytes of new heap memory written before each cycle (default 0): the
//            heap then grows as the program's does while it keeps every row and line,
//            which makes each cycle's system calls dearer
//   PER_HOLD values under one hold of the file (default 1: the atomic cycle)
//   RUNS     the sizes are cycled this many times, one after another, each time
//            from a group of its own (default 1): the scratch work of that many
//            runs of the program done serially, as no two runs sharing one scratch
//            file can do it at once
//
// Prints one line on standard output:
//   cycles=N bytes=B seconds=S waits=W
// where S is the time of the cycles alone (reading SIZES and starting and ending
// the process are not counted) and W how often the lock was found taken. Exit
// status 0, or 1 with the failing call's system text on standard error.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* call, const char* path) {
  std::fprintf(stderr, "scratch_cycle: %s %s: %s\n", call, path, std::strerror(errno));
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 6) {
    std::fprintf(stderr, "usage: scratch_cycle SCRATCH SIZES [GROWTH [PER_HOLD [RUNS]]]\n");
    return 2;
  }
  const size_t growth = argc >= 4 ? std::strtoul(argv[3], nullptr, 10) : 0;
  const size_t per_hold = argc >= 5 ? std::max<size_t>(1, std::strtoul(argv[4], nullptr, 10)) : 1;
  const size_t runs = argc == 6 ? std::max<size_t>(1, std::strtoul(argv[5], nullptr, 10)) : 1;
  std::vector<std::unique_ptr<char[]>> grown;
  const char* path = argv[1];
  std::vector<size_t> sizes;
  std::ifstream list(argv[2]);
  for (size_t size; list >> size;) sizes.push_back(size);
  if (!list.eof()) {
    std::fprintf(stderr, "scratch_cycle: %s is not a list of sizes\n", argv[2]);
    return 2;
  }
  size_t largest = 0;
  for (size_t size : sizes) largest = std::max(largest, size);
  // Cyrillic letters of Windows-1251, as the recovered values hold.
  std::string out(largest, '\0');
  for (size_t i = 0; i < largest; ++i) out[i] = static_cast<char>(0xC0 + i % 64);
  std::string in(largest + 1, '\0');

  size_t bytes = 0;
  size_t waits = 0;
  constexpr size_t kMostWaits = 100000;  // 10 s of 0.1 ms
  const auto started = std::chrono::steady_clock::now();
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  for (size_t run = 0; run < runs; ++run) {
    for (size_t first = 0; first < sizes.size(); first += per_hold) {
      if (growth > 0) {
        grown.push_back(std::make_unique<char[]>(growth));
        std::memset(grown.back().get(), 'x', growth);
      }
      const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      if (fd < 0) Fail("open", path);
      // As the program does: a lock found taken is tried again, not waited for
      // in the kernel. Nothing else uses this file, so a wait is counted as one.
      while (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
        if ((errno != EAGAIN && errno != EACCES) || ++waits > kMostWaits) Fail("fcntl", path);
        ::usleep(100);
      }
      bool longer = false;
      size_t size = 0;
      for (size_t i = first; i < std::min(first + per_hold, sizes.size()); ++i) {
        size = sizes[i];
        if (::pwrite(fd, out.data(), size, 0) != static_cast<ssize_t>(size)) Fail("pwrite", path);
        const ssize_t got = ::pread(fd, in.data(), size + 1, 0);
        if (got < static_cast<ssize_t>(size)) Fail("pread", path);
        longer = got > static_cast<ssize_t>(size);
        bytes += size;
      }
      if (longer && ::ftruncate(fd, static_cast<off_t>(size)) != 0) Fail("ftruncate", path);
      if (::close(fd) != 0) Fail("close", path);
    }
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  std::printf("cycles=%zu bytes=%zu seconds=%.6f waits=%zu\n", sizes.size() * runs, bytes,
              seconds.count(), waits);
  return 0;
}
