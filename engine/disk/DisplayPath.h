#pragma once

#include <string>
#include <string_view>

namespace folio {

// A path of the engine as the user reads it in a message. The engine joins a path's parts with
// "//", which the file system reads as one separator and the user should not see: every run of
// slashes shows as one.
std::string DisplayPath(std::string_view path);

}  // namespace folio
