// SplitCommandLine on any text. Properties that hold for every input:
// - no word is empty and none holds a double quote;
// - the words, joined, are the text without its quotes and without some
//   characters 1..32 (the separators): nothing else is dropped or changed;
// - the words, each quoted and joined by a space, split back into themselves.
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string line = BytesAsUnits(data, size);
  const std::vector<std::u16string> words = SplitCommandLine(line);

  std::u16string joined;
  for (const std::u16string& word : words) {
    FUZZ_CHECK(!word.empty());
    FUZZ_CHECK(word.find(u'"') == std::u16string::npos);
    joined += word;
  }

  // `joined` is a subsequence of the unquoted text that skips separators only.
  size_t j = 0;
  for (char16_t c : line) {
    if (c == u'"') continue;
    if (j < joined.size() && joined[j] == c) {
      ++j;
    } else {
      FUZZ_CHECK(c >= 1 && c <= 32);
    }
  }
  FUZZ_CHECK(j == joined.size());

  std::u16string requoted;
  for (const std::u16string& word : words) requoted += u" \"" + word + u"\"";
  FUZZ_CHECK(SplitCommandLine(requoted) == words);

  // Without quotes every character 1..32 is a separator: each word is a
  // maximal run of the others.
  if (line.find(u'"') == std::u16string::npos) {
    std::vector<std::u16string> runs;
    std::u16string run;
    for (char16_t c : line) {
      if (c >= 1 && c <= 32) {
        if (!run.empty()) runs.push_back(run);
        run.clear();
      } else {
        run += c;
      }
    }
    if (!run.empty()) runs.push_back(run);
    FUZZ_CHECK(runs == words);
  }
  return 0;
}
