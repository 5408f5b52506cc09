#pragma once

#include <string>
#include <string_view>

#include "db/date_time_value.h"
#include "export/date_decoding.h"
#include "platform/format_settings.h"

/// Appends the expansion of a date-time pattern (d, m, y, h, n, s, z, am/pm,
/// a/p, ampm, t, c, "/", ":" and quoted text). A reference to another pattern
/// (ddddd, dddddd, t, tt, c) expands it one level deep only: inside a pattern
/// reached that way, or expanded with `nested` set, it expands to nothing.
void AppendDateTimePattern(std::u16string& out, std::u16string_view pattern,
                           const DateTimeParts& parts, const FormatSettings& settings,
                           bool nested);

/// The expansion of a top-level pattern for a value.
std::u16string FormatDateTime(std::u16string_view pattern, DateTimeValue value,
                              const FormatSettings& settings);
