#pragma once

#include <string>
#include <vector>

/// The line buffer that stands in for the hidden memo Memo1: the ordered lines
/// of the label data file. Its text form is every line followed by CR LF.
struct LineBuffer {
  std::vector<std::u16string> lines;
};
