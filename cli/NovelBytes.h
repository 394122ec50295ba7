#pragma once

#include <cstddef>
#include <string>

#include "engine/settings/Result.h"

namespace folio::cli {

// The bytes of the novel at `path` ("-" is standard input), to their end or
// to one byte past `limit`, so that an endless pipe ends too: a result longer
// than `limit` is the caller's to refuse. A read that fails (a folder, a
// connection reset, standard input closed) is an error naming the system's
// reason, never a shorter novel.
Result<std::string> ReadNovelBytes(const std::string& path, std::size_t limit);

}  // namespace folio::cli
