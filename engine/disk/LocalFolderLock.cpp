#include "engine/disk/LocalFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/disk/DisplayPath.h"
#include "engine/disk/FileSystem.h"
#include "engine/disk/SystemReason.h"
#include "engine/layout/PageFilePath.h"

namespace folio {
namespace {

namespace fs = std::filesystem;

// The folders' descriptors, each holding its flock until closed.
using HeldFolders = std::vector<int>;

void Release(const HeldFolders& held) {
  for (const int fd : held) ::close(fd);
}

// 0 once locked, else why not.
int Flock(int fd, int how) {
  int locked = 0;
  do {
    locked = ::flock(fd, how | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  return locked == 0 ? 0 : errno;
}

Error Busy(const std::string& folder) {
  return Error{"另一次制作正在写入书籍文件夹“" + DisplayPath(folder) +
               "”（或它里面、外面的书籍文件夹），两本书不能同时写在同一处。请等那次制作结束，"
               "或换一个书籍文件夹。"};
}

// A run into "book/1" writes where a run into "book" puts its first hundred
// pages, and the other way round: every folder above the book folder for as
// long as the way down to it goes through page sub-folders' names is shared
// by the runs below it, which keeps out a run into it that would take it
// whole. A folder that cannot be opened is left out, as a disk that keeps no
// locks is.
std::optional<Error> ShareFoldersAbove(const std::string& folder, HeldFolders& held) {
  std::error_code error;
  fs::path below = fs::canonical(NativePath(folder), error);
  if (error) return std::nullopt;
  while (IsPageSubfolderName(below.filename().native()) && below.has_parent_path() &&
         below.parent_path() != below) {
    const fs::path above = below.parent_path();
    const int fd = ::open(above.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const int refused = Flock(fd, LOCK_SH);
    if (refused == EWOULDBLOCK) {
      ::close(fd);
      return Busy(above.native());
    }
    if (refused == 0)
      held.push_back(fd);
    else
      ::close(fd);
    below = above;
  }
  return std::nullopt;
}

}  // namespace

Result<FolderLock> LockLocalFolder(const std::string& folder) {
  const int fd = ::open(NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return Error{"无法打开书籍文件夹“" + DisplayPath(folder) + "”：" + SystemReason(error)};
  }
  const int refused = Flock(fd, LOCK_EX);
  if (refused == EWOULDBLOCK) {
    ::close(fd);
    return Busy(folder);
  }
  if (refused != 0) {
    // A file system that keeps no locks (some network disks) makes books as
    // it always did: unguarded, rather than not at all, and without taking
    // away staged files, which may be another machine's run at work.
    ::close(fd);
    return FolderLock();
  }
  HeldFolders held{fd};
  if (std::optional<Error> busy = ShareFoldersAbove(folder, held)) {
    Release(held);
    return *busy;
  }
  return FolderLock([held] { Release(held); });
}

}  // namespace folio
