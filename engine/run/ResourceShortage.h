#pragma once

#include <functional>
#include <optional>
#include <string>

namespace folio {

// Runs `work`; when the machine runs out of what it needs (memory, or a
// thread the system will not start) gives why, in the user's words, instead
// of letting the exception end the program with nothing cleaned up. Other
// exceptions pass.
std::optional<std::string> ResourceShortage(const std::function<void()>& work);

}  // namespace folio
