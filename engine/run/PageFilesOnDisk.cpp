/*
 * Lists the page files in a book folder and in its page sub-folders one level down. Each gets its
 * page number and a path built from the folder, kJoin and the page's file name, and the list is
 * sorted by that path text rather than by number.
 */
#include "engine/run/PageFilesOnDisk.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/layout/PageFilePath.h"

namespace folio {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJoin = "//";

bool IsKind(const fs::path& path, mode_t kind) {
  struct stat info;
  // lstat does not follow links, so a link to a file or folder counts as neither kind and is
  // passed over.
  return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

// The page files directly in `folder`; the names are compared as the
// system holds them, in UTF-8, the format turned the same way.
void FindPagesIn(const std::string& folder, const std::string& imageFormat,
                 std::vector<PageOnDisk>& found) {
  // Names on disk are matched against the format in native form, so both sides are compared the
  // same way.
  const std::string nativeFormat = NativePath(imageFormat).native();
  std::error_code error;
  // A folder that cannot be opened, or an error while reading it, ends that listing with whatever
  // was found so far, without reporting the error.
  for (fs::directory_iterator it(NativePath(folder), error), end; !error && it != end;
       it.increment(error)) {
    const auto page = PageNumberOfName(it->path().filename().native(), nativeFormat);
    if (page && IsKind(it->path(), S_IFREG)) {
      found.push_back(PageOnDisk{*page, folder + kJoin + PageFileName(imageFormat, *page)});
    }
  }
}

}  // namespace

std::vector<PageOnDisk> FindLocalPages(const std::string& folder, const std::string& imageFormat) {
  std::vector<PageOnDisk> found;
  FindPagesIn(folder, imageFormat, found);
  std::error_code error;
  for (fs::directory_iterator it(NativePath(folder), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().native();
    if (IsPageSubfolderName(name) && IsKind(it->path(), S_IFDIR)) {
      FindPagesIn(folder + kJoin + name, imageFormat, found);
    }
  }
  std::ranges::sort(found, {}, &PageOnDisk::path);
  return found;
}

}  // namespace folio
