#include "engine/disk/LocalFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "engine/disk/DisplayPath.h"
#include "engine/disk/FileSystem.h"
#include "engine/disk/SystemReason.h"

namespace folio {

Result<FolderLock> LockLocalFolder(const std::string& folder) {
  const int fd = ::open(NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return Error{"无法打开书籍文件夹“" + DisplayPath(folder) + "”：" + SystemReason(errno)};
  }
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return FolderLock([fd] { ::close(fd); });
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) {
    return Error{"另一次制作正在书籍文件夹“" + DisplayPath(folder) +
                 "”里写入图片，两本书不能在同一个文件夹里同时制作。请等那次制作结束，"
                 "或换一个书籍文件夹。"};
  }
  // A file system that keeps no locks (some network disks) makes books as
  // it always did: unguarded, rather than not at all, and without taking
  // away staged files, which may be another machine's run at work.
  return FolderLock();
}

}  // namespace folio
