#include "engine/disk/LeftoverStaging.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/disk/StagingName.h"
#include "engine/layout/PageFilePath.h"

namespace folio {
namespace {

namespace fs = std::filesystem;

// A listing error ends the scan quietly. lstat keeps a link or a folder bearing a staging name
// from being unlinked, and leaves a link's target alone.
void RemoveLeftoversIn(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!StagingOwner(it->path().filename().native())) continue;
    struct stat info;
    if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      ::unlink(it->path().c_str());
    }
  }
}

}  // namespace

void RemoveLeftoverStaging(const fs::path& bookFolder) {
  RemoveLeftoversIn(bookFolder);
  std::error_code error;
  for (fs::directory_iterator it(bookFolder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code notFolder;
    // A failed kind check goes into notFolder and counts as not a folder, so the scan goes on past
    // it.
    if (IsPageSubfolderName(it->path().filename().native()) && it->is_directory(notFolder)) {
      RemoveLeftoversIn(it->path());
    }
  }
}

}  // namespace folio
