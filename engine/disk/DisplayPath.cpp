/*
 * Copies the path, skipping any slash right after another, so "a//b" becomes "a/b".
 */
#include "engine/disk/DisplayPath.h"

namespace folio {

std::string DisplayPath(std::string_view path) {
  std::string shown;
  for (const char c : path) {
    if (c == '/' && !shown.empty() && shown.back() == '/') continue;
    shown.push_back(c);
  }
  return shown;
}

}  // namespace folio
