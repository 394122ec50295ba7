#pragma once

#include <string>
#include <string_view>

namespace folio {

// A path of the engine (code page 936) as the user reads it in a message
// (UTF-8). The engine joins a path's parts with "//", which the file system
// reads as one separator and the user should not see: every run of slashes
// shows as one.
std::string DisplayPath(std::string_view path);

}  // namespace folio
