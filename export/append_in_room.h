#pragma once

#include <cstddef>
#include <string>

/// Appends what `write` puts into room for at most `most_units` units at the
/// end of `out`: `write(char16_t* at)` writes from `at` and returns the end of
/// what it wrote. A whole entry then costs one growth of `out`, not one for
/// each of its pieces.
template <class Write>
void AppendInRoom(std::u16string& out, size_t most_units, Write write) {
  const size_t start = out.size();
  out.resize(start + most_units);
  const char16_t* const end = write(out.data() + start);
  out.resize(static_cast<size_t>(end - out.data()));
}
