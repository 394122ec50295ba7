#include "engine/disk/OldPages.h"

#include <set>
#include <string>

#include "engine/layout/PageFilePath.h"
#include "engine/settings/BookDefaults.h"

namespace folio {
namespace {

constexpr std::int32_t kShortNamePages = 999999;  // the pages six digits hold

std::int32_t CeilDiv(std::int32_t a, std::int32_t b) { return (a + b - 1) / b; }

// Page p of a book with P pages to a sub-folder is in sub-folder
// (p - 1) / P + 1, and P is at least 2 and at most 6000.
bool CouldBeInSubfolder(const PageOnDisk& page) {
  return page.subfolder >= CeilDiv(page.page, kImagesPerFolderRange.max) &&
         page.subfolder <= CeilDiv(page.page, kImagesPerFolderRange.min);
}

// `found`: how many files bear page names, all folders together; a book
// with a page past 999,999 holds every page before it.
bool CouldBeAPage(const PageOnDisk& page, std::size_t found) {
  if (page.page > kShortNamePages && std::size_t(page.page) > found) return false;
  return page.subfolder == 0 || CouldBeInSubfolder(page);
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind("//")); }

Error CleaningFailed(const Error& error) {
  return Error{"没有删除旧的图片文件（一个也没有删除）：" + error.message};
}

}  // namespace

std::vector<PageOnDisk> FindOldPages(const FileSystem& files, const BookSettings& settings,
                                     std::int32_t pagesMade) {
  const std::vector<PageOnDisk> found = files.FindPages(settings.bookFolder, settings.imageFormat);
  std::vector<PageOnDisk> old;
  for (const PageOnDisk& page : found) {
    if (!CouldBeAPage(page, found.size())) continue;
    const bool made = page.page <= pagesMade && page.path == PageFilePath(settings, page.page).path;
    if (!made) old.push_back(page);
  }
  return old;
}

Result<std::int32_t> RemoveOldPages(FileSystem& files, const BookSettings& settings,
                                    std::int32_t pagesMade) {
  const std::vector<PageOnDisk> old = FindOldPages(files, settings, pagesMade);
  for (const PageOnDisk& page : old) {
    if (const Status removable = files.CheckRemovable(page.path); !removable) {
      return CleaningFailed(removable.GetError());
    }
  }
  std::int32_t removed = 0;
  std::set<std::string> subfolders;
  for (const PageOnDisk& page : old) {
    if (const Status gone = files.RemoveFile(page.path); !gone) {
      return Error{"清除旧的图片文件时出错（已删除 " + std::to_string(removed) + " 个）：" +
                   gone.GetError().message};
    }
    ++removed;
    if (page.subfolder != 0) subfolders.insert(FolderOf(page.path));
  }
  // A sub-folder still holding something stays, and so does one the system
  // keeps: its pages are gone, which is what the user asked for.
  for (const std::string& folder : subfolders) (void)files.RemoveFolderIfEmpty(folder);
  return removed;
}

}  // namespace folio
