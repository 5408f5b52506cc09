// Per-call cost of the value forms and of one Cyrillic recovery cycle, the
// work the label file writer does for every value of an export.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "export/cyrillic_recovery.h"
#include "export/value_formatting.h"
#include "text/code_page.h"
#include "text/utf.h"

namespace {

void BM_FloatToDotStr(benchmark::State& state) {
  const FormatSettings settings;
  // Currency amounts with four decimals, as the writer passes them.
  const double values[] = {12.5, 3, 922337203685477.5807, 0.0001, 123456789012.3456, 1999.99};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FloatToDotStr(values[i++ % 6], settings));
  }
}
BENCHMARK(BM_FloatToDotStr);

void BM_DateTimeToLocaleStr(benchmark::State& state) {
  FormatSettings settings;
  settings.short_date_format = u"dd.MM.yyyy";
  settings.long_time_format = u"hh:mm:ss";
  const DateTimeValue values[] = {45366.3369097222, 45366, 36526.999, 45000.5};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DateTimeToLocaleStr(values[i++ % 4], settings));
  }
}
BENCHMARK(BM_DateTimeToLocaleStr);

// A scratch file in the folder of ETYKIETY_BENCH_DIR (default /tmp), on the
// file system to be measured; removed when the benchmark ends.
class TemporaryScratch {
 public:
  explicit TemporaryScratch(const char* tag)
      : path_(std::string(BenchDir()) + "/etykiety_text_bench_" + tag + std::to_string(getpid()) +
              ".csv") {}
  ~TemporaryScratch() { unlink(path_.c_str()); }
  TemporaryScratch(const TemporaryScratch&) = delete;
  TemporaryScratch& operator=(const TemporaryScratch&) = delete;
  std::u16string Path() const { return FromUtf8(path_); }

 private:
  static const char* BenchDir() {
    const char* dir = std::getenv("ETYKIETY_BENCH_DIR");
    return dir != nullptr ? dir : "/tmp";
  }
  std::string path_;
};

void BM_DateToDottedStr(benchmark::State& state) {
  const DateTimeValue values[] = {45366, 36526, 0, 45000};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DateToDottedStr(u".", values[i++ % 4]));
  }
}
BENCHMARK(BM_DateToDottedStr);

// One recovery of an 80-character Cyrillic label text: encode, rewrite the
// scratch file, read it back, decode.
void BM_RecodeCyrillic(benchmark::State& state) {
  const TemporaryScratch file("");
  const std::u16string scratch = file.Path();
  const CodePage& ansi = CodePage::ForNumber(1250);
  std::string stored;
  for (int i = 0; i < 80; ++i) stored += static_cast<char>(i % 7 == 6 ? ' ' : 0xC0 + i % 64);
  const std::u16string value = ansi.Decode(stored);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecodeCyrillic(value, scratch, ansi));
  }
}
BENCHMARK(BM_RecodeCyrillic);

// The system calls of that recovery and nothing else (open without emptying,
// lock, write, read back, cut when longer, close), as bench/scratch_cycle
// makes them: the floor of BM_RecodeCyrillic.
void BM_BareScratchCycle(benchmark::State& state) {
  const TemporaryScratch scratch_file("b_");
  const std::string path = ToUtf8(scratch_file.Path());
  const std::string bytes(80, '\xC0');
  std::string in(bytes.size() + 1, '\0');
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(::fcntl(fd, F_OFD_SETLK, &whole));
    benchmark::DoNotOptimize(::pwrite(fd, bytes.data(), bytes.size(), 0));
    if (::pread(fd, in.data(), in.size(), 0) > static_cast<ssize_t>(bytes.size())) {
      benchmark::DoNotOptimize(::ftruncate(fd, static_cast<off_t>(bytes.size())));
    }
    ::close(fd);
  }
}
BENCHMARK(BM_BareScratchCycle);

}  // namespace

BENCHMARK_MAIN();
