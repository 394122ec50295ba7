/*
 * Creates a book folder one path component at a time, remembering each directory this call made,
 * so that a failure part way removes those again, newest first, before returning an error that
 * gives the system's reason.
 */
#include "cli/BookFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "engine/disk/DisplayPath.h"
#include "engine/disk/FileSystem.h"
#include "engine/disk/SystemReason.h"

namespace folio::cli {

Status MakeBookFolder(const std::string& bookFolder) {
  std::vector<std::filesystem::path> made;
  std::filesystem::path path;
  for (const std::filesystem::path& part : NativePath(bookFolder)) {
    if (part.empty()) continue;
    path /= part;
    if (::mkdir(path.c_str(), 0777) == 0) {
      made.push_back(path);
      continue;
    }
    const int error = errno;
    struct stat info;
    // An existing directory counts as done; an existing file of that name, or any other mkdir
    // error, fails the whole call.
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::rmdir(folder->c_str());
    return Error{"无法创建书籍文件夹“" + DisplayPath(bookFolder) + "”：" + SystemReason(error)};
  }
  return Ok();
}

}  // namespace folio::cli
