#include "db/text_reading.h"

#include "text/firebird_character_set.h"

namespace {

constexpr int kNone = 0;
constexpr int kOctets = 1;
constexpr int kUnicodeFss = 3;
constexpr int kUtf8 = 4;

}  // namespace

std::optional<TextReading> TextReadingOf(int character_set, const CodePage& ansi) {
  switch (character_set) {
    case kNone:
    case kOctets:
      return TextReading{&ansi, false};
    case kUnicodeFss:
    case kUtf8:
      return TextReading{nullptr, false};
    default:
      break;
  }
  const FirebirdCharacterSet* set = FindFirebirdCharacterSet(character_set);
  if (set == nullptr) return std::nullopt;
  if (set->characters != nullptr) return TextReading{&SingleByteCodePage(*set), false};
  return TextReading{nullptr, true};
}
