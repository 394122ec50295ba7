#pragma once

#include <functional>
#include <string>

namespace folio {

// Receives every progress title of a run, in order, as UTF-8. The window
// shows them in its caption; the command line turns them into a bar.
using ProgressTitle = std::function<void(const std::string& title)>;

}  // namespace folio
