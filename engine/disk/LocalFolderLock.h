#pragma once

#include <string>

#include "engine/disk/FolderLock.h"
#include "engine/settings/Result.h"

namespace folio {

// Takes the book folder `folder` on this machine's disk for
// one run: an exclusive flock on the folder itself, which writes nothing in
// it and goes with the process however it ends, so no stale lock can block a
// later run. Refused, in words naming the folder, while another run (another
// folio-make, or a window's run, this program's own included) holds it.
Result<FolderLock> LockLocalFolder(const std::string& folder);

}  // namespace folio
