/*
 * Sorts what a path names into the kinds a document cares about by its stat mode, and names each
 * kind in Chinese for messages to the user.
 */
#include "app/FileKind.h"

#include <sys/stat.h>

#include <QFile>

namespace folio {

FileKind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISFIFO(mode)) return FileKind::kPipe;
  if (S_ISCHR(mode)) return FileKind::kCharacterDevice;
  if (S_ISBLK(mode)) return FileKind::kBlockDevice;
  if (S_ISSOCK(mode)) return FileKind::kSocket;
  return FileKind::kOther;
}

// stat, unlike lstat, follows symbolic links, so a link to a pipe counts as a pipe; any failure,
// such as a missing path, gives nothing.
std::optional<FileKind> kindOfPath(const QString& path) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
  return kindOfMode(status.st_mode);
}

QString kindName(FileKind kind) {
  switch (kind) {
    case FileKind::kRegular:
      return QStringLiteral("普通文件");
    case FileKind::kFolder:
      return QStringLiteral("文件夹");
    case FileKind::kPipe:
      return QStringLiteral("管道");
    case FileKind::kCharacterDevice:
      return QStringLiteral("字符设备");
    case FileKind::kBlockDevice:
      return QStringLiteral("块设备");
    case FileKind::kSocket:
      return QStringLiteral("套接字");
    case FileKind::kOther:
      break;
  }
  return QStringLiteral("特殊文件");
}

}  // namespace folio
