#pragma once

#include <string>

namespace folio::cli {

// What --list-devices prints: one line for each preset --device takes, with
// its name, picture size, font height, text offsets and what it is for.
std::string DeviceListText();

// The names --device takes, as a Chinese list: "default、qvga、…".
std::string DeviceNames();

}  // namespace folio::cli
