#include "cli/BookFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ranges>

#include "engine/FileSystem.h"

namespace folio::cli {

Result<BookFolder> BookFolder::Make(const std::string& bookFolder) {
  BookFolder folder;
  std::filesystem::path path;
  for (const std::filesystem::path& part : NativePath(bookFolder)) {
    if (part.empty()) continue;
    path /= part;
    if (::mkdir(path.c_str(), 0777) == 0) {
      folder.made_.push_back(path);
      continue;
    }
    const int error = errno;
    struct stat info;
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    return Error{"无法创建书籍文件夹“" + DisplayPath(bookFolder) + "”：" + std::strerror(error)};
  }
  return folder;
}

BookFolder::~BookFolder() {
  for (const std::filesystem::path& made : made_ | std::views::reverse) ::rmdir(made.c_str());
}

}  // namespace folio::cli
