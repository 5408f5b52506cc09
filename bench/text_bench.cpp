// Per-call cost of the value forms and of one Cyrillic recovery cycle, the
// work the label file writer does for every value of an export.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "export/cyrillic_recovery.h"
#include "export/value_formatting.h"
#include "platform/code_page.h"
#include "platform/file.h"
#include "platform/utf.h"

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
  settings.ShortDateFormat = u"dd.MM.yyyy";
  settings.LongTimeFormat = u"hh:mm:ss";
  const DateTimeValue values[] = {45366.3369097222, 45366, 36526.999, 45000.5};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DateTimeToLocaleStr(values[i++ % 4], settings));
  }
}
BENCHMARK(BM_DateTimeToLocaleStr);

void BM_DateToDottedStr(benchmark::State& state) {
  const DateTimeValue values[] = {45366, 36526, 0, 45000};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DateToDottedStr(u".", values[i++ % 4]));
  }
}
BENCHMARK(BM_DateToDottedStr);

// One recovery of an 80-character Cyrillic label text: encode, rewrite the
// scratch file, read it back, decode. The scratch file lives in the folder of
// ETYKIETY_BENCH_DIR (default /tmp), on the file system to be measured.
void BM_RecodeCyrillic(benchmark::State& state) {
  const char* dir = std::getenv("ETYKIETY_BENCH_DIR");
  const std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/etykiety_text_bench_" +
                           std::to_string(getpid()) + ".csv";
  const std::u16string scratch = FromUtf8(path);
  const CodePage& ansi = CodePage::ForNumber(1250);
  std::string stored;
  for (int i = 0; i < 80; ++i) stored += static_cast<char>(i % 7 == 6 ? ' ' : 0xC0 + i % 64);
  const std::u16string value = ansi.Decode(stored);
  TextBuffer memo2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecodeCyrillic(value, scratch, ansi, memo2));
  }
  unlink(path.c_str());
}
BENCHMARK(BM_RecodeCyrillic);

// The same cycle with the scratch file created or emptied each time, the way
// that costs a writeback per value; kept for comparison.
void BM_CreateOrEmptyCycle(benchmark::State& state) {
  const char* dir = std::getenv("ETYKIETY_BENCH_DIR");
  const std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/etykiety_text_bench_c_" +
                           std::to_string(getpid()) + ".csv";
  const std::u16string scratch = FromUtf8(path);
  const std::string bytes(80, '\xC0');
  for (auto _ : state) {
    OutputFile file = OutputFile::Create(scratch);
    file.Write(bytes);
    file.Close();
    benchmark::DoNotOptimize(ReadWholeFile(scratch));
  }
  unlink(path.c_str());
}
BENCHMARK(BM_CreateOrEmptyCycle);

}  // namespace

BENCHMARK_MAIN();
