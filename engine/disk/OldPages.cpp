#include "engine/disk/OldPages.h"

#include <set>
#include <string>

#include "engine/layout/PageFilePath.h"

namespace folio {
namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind("//")); }

Error CleaningFailed(std::int32_t removed, const Error& error) {
  return Error{"清除旧的图片文件时出错（已删除 " + std::to_string(removed) + " 个）：" +
               error.message};
}

}  // namespace

Result<std::int32_t> RemoveOldPages(FileSystem& files, const BookSettings& settings) {
  std::int32_t removed = 0;
  std::set<std::string> subfolders;
  for (const PageOnDisk& page : files.FindPages(settings.bookFolder, settings.imageFormat)) {
    if (const Status gone = files.RemoveFile(page.path); !gone) {
      return CleaningFailed(removed, gone.GetError());
    }
    ++removed;
    if (const std::string folder = FolderOf(page.path); folder != settings.bookFolder) {
      subfolders.insert(folder);
    }
  }
  for (const std::string& folder : subfolders) {
    if (const Status gone = files.RemoveFolderIfEmpty(folder); !gone) {
      return CleaningFailed(removed, gone.GetError());
    }
  }
  return removed;
}

std::int32_t CountOldPages(const FileSystem& files, const BookSettings& settings,
                           std::int32_t pagesMade) {
  std::int32_t old = 0;
  for (const PageOnDisk& page : files.FindPages(settings.bookFolder, settings.imageFormat)) {
    if (page.page > pagesMade || page.path != PageFilePath(settings, page.page).path) ++old;
  }
  return old;
}

}  // namespace folio
