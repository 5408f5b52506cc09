/*
 * Chooses how a text column's bytes are decoded from its character set number, and appends fetched
 * values to a UTF-16 string with any padding a fixed-length field needs.
 */
#include "db/text_reading.h"

#include <algorithm>

#include "db/row_source.h"
#include "text/code_page.h"
#include "text/firebird_character_set.h"
#include "text/utf.h"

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

void AppendText(const FieldInfo& field, const TextValue& value, std::u16string& out) {
  if (value.null) return;
  // A negative size counts as 0, since the cast would otherwise turn it into a huge length.
  const auto size = static_cast<size_t>(std::max(field.size, 0));
  size_t characters = 0;
  if (value.code_page != nullptr) {
    value.code_page->DecodeAppend(value.bytes, out);
    characters = value.bytes.size();
  } else {
    characters = AppendUtf8Characters(value.bytes, size, out);
  }
  // A fixed-length field of size 5 holding 3 characters gets 2 spaces. The comparison also keeps
  // the unsigned subtraction from wrapping.
  if (field.fixed_length && characters < size) out.append(size - characters, u' ');
}
