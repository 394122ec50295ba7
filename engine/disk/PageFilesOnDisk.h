#pragma once

#include <string>
#include <vector>

#include "engine/disk/FileSystem.h"

namespace folio {

// FindPages on this machine's disk: the plain files bearing page names of
// `imageFormat` in the book folder `folder` and in its page
// sub-folders, in the order of their paths. Found with lstat, so that a link
// is taken for what it is and never followed; a folder that cannot be read
// holds nothing found.
std::vector<PageOnDisk> FindLocalPages(const std::string& folder, const std::string& imageFormat);

}  // namespace folio
