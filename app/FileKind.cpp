#include "app/FileKind.h"

#include <sys/stat.h>

#include <QFile>

namespace folio {

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Pipe;
  if (S_ISCHR(mode)) return FileKind::CharacterDevice;
  if (S_ISBLK(mode)) return FileKind::BlockDevice;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Other;
}

std::optional<FileKind> KindOfPath(const QString& path) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
  return KindOfMode(status.st_mode);
}

QString KindName(FileKind kind) {
  switch (kind) {
    case FileKind::Regular:
      return QStringLiteral("普通文件");
    case FileKind::Folder:
      return QStringLiteral("文件夹");
    case FileKind::Pipe:
      return QStringLiteral("管道");
    case FileKind::CharacterDevice:
      return QStringLiteral("字符设备");
    case FileKind::BlockDevice:
      return QStringLiteral("块设备");
    case FileKind::Socket:
      return QStringLiteral("套接字");
    case FileKind::Other:
      break;
  }
  return QStringLiteral("特殊文件");
}

}  // namespace folio
