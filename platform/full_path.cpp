/*
 * Resolves an absolute path by its text alone, keeping a stack of parts: "/a/./b//../c/" gives
 * "/a/c/".
 */
#include "platform/full_path.h"

#include <vector>

std::u16string ResolveDots(std::u16string_view absolute_path) {
  std::vector<std::u16string_view> parts;
  std::u16string_view rest = absolute_path;
  while (!rest.empty()) {
    const size_t slash = rest.find(u'/');
    const std::u16string_view part = rest.substr(0, slash);
    rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      // At the root there is nothing to take away, so "/../a" gives "/a".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::u16string out;
  for (std::u16string_view part : parts) out.append(u"/").append(part);
  if (out.empty()) out.push_back(u'/');
  // The root already ends in "/", so "/a/../" stays "/".
  if (!absolute_path.empty() && absolute_path.back() == u'/' && out != u"/") out += u'/';
  return out;
}
