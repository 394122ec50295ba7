#include "engine/disk/DisplayPath.h"

#include "engine/encoding/Cp936Codec.h"

namespace folio {

std::string DisplayPath(std::string_view path) {
  std::string shown;
  for (const char c : Cp936ToUtf8(path)) {
    if (c == '/' && !shown.empty() && shown.back() == '/') continue;
    shown.push_back(c);
  }
  return shown;
}

}  // namespace folio
