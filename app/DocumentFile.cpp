#include "app/DocumentFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <cerrno>

#include "app/FileKind.h"
#include "qtcommon/SystemReasonText.h"

namespace folio {

namespace {

constexpr qint64 kPieceSize = 1 << 20;
constexpr int kWaitStepMilliseconds = 100;

QString failure(const QString& what, const QString& path, const QString& reason) {
  return what.arg(QDir::toNativeSeparators(path), reason);
}

QString cannotOpen(const QString& path, const QString& reason) {
  return failure(QStringLiteral("无法打开 %1：%2。"), path, reason);
}

// A refusal of what is no document, in the user's words.
QString notADocument(const QString& path, FileKind kind) {
  return QStringLiteral("无法打开 %1：它是%2，不是文本文件。")
      .arg(QDir::toNativeSeparators(path), kindName(kind));
}

QString tooLarge() { return QStringLiteral("The file is too large to open."); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }

 private:
  int fd_;
};

struct ReadResult {
  QByteArray bytes;
  bool tooLong = false;
  bool givenUp = false;  // the wait for a pipe's bytes
  int error = 0;         // errno of a failed read
};

// Reads `fd` to its end, but never more than one byte beyond `limit`. A pipe
// is opened without waiting, so its reads may find no bytes yet while a
// writer is still at work: then it waits for them, as long as `wait` agrees.
ReadResult readToEnd(int fd, qint64 limit, qint64 expectedSize, const PipeWait& wait) {
  ReadResult result;
  // A regular file's bytes fit without moving once; a pipe's grow as they come.
  result.bytes.reserve(qMin(expectedSize, limit));
  QByteArray piece(kPieceSize, Qt::Uninitialized);
  for (;;) {
    const qint64 wanted = qMin(kPieceSize, limit + 1 - result.bytes.size());
    const ssize_t got = ::read(fd, piece.data(), size_t(wanted));
    if (got == 0) return result;
    if (got > 0) {
      result.bytes.append(piece.constData(), got);
      result.tooLong = result.bytes.size() > limit;
      if (result.tooLong) return result;
    } else if (errno == EAGAIN) {
      pollfd waiting{fd, POLLIN, 0};
      const bool nothingCame = ::poll(&waiting, 1, wait ? kWaitStepMilliseconds : -1) == 0;
      if (nothingCame && !wait(result.bytes.size())) {
        result.givenUp = true;
        return result;
      }
    } else if (errno != EINTR) {
      result.error = errno;
      return result;
    }
  }
}

DocumentFileContent readPipe(int fd, const QString& path, qint64 limit, const PipeWait& wait) {
  const QString name = QDir::toNativeSeparators(path);
  ReadResult read = readToEnd(fd, limit, 0, wait);
  if (read.error != 0) return {{}, cannotOpen(path, systemReason(read.error))};
  if (read.givenUp) {
    return {{},
            QStringLiteral("没有打开 %1：等这个管道送来文字时取消了，已经送来的 %2 字节没有用。")
                .arg(name, QLocale(QLocale::Chinese, QLocale::China).toString(read.bytes.size()))};
  }
  if (read.tooLong) {
    return {{},
            QStringLiteral("无法打开 %1：这个管道送来的文字超过了编辑器能容纳的 %2 字节。")
                .arg(name, QLocale(QLocale::Chinese, QLocale::China).toString(limit))};
  }
  if (read.bytes.isEmpty()) {
    return {
        {},
        QStringLiteral("无法打开 %1：这个管道没有送来任何文字（没有程序在向它写入）。").arg(name)};
  }
  return {read.bytes, {}, true};
}

DocumentFileContent readRegular(int fd, const QString& path, qint64 limit, qint64 size) {
  if (size > limit) return {{}, tooLarge()};
  ReadResult read = readToEnd(fd, limit, size, {});
  if (read.error != 0) {
    return {{}, failure(QStringLiteral("无法读取 %1：%2。"), path, systemReason(read.error))};
  }
  if (read.tooLong) return {{}, tooLarge()};
  return {read.bytes, {}};
}

}  // namespace

DocumentFileContent readDocumentFile(const QString& path, qint64 limit, const PipeWait& wait) {
  // Folders, devices and sockets are refused before they are opened:
  // opening some devices already does something, and a socket cannot be
  // opened at all.
  const std::optional<FileKind> kind = kindOfPath(path);
  if (kind && kind != FileKind::kRegular && kind != FileKind::kPipe) {
    return {{}, notADocument(path, *kind)};
  }
  // Without O_NONBLOCK a FIFO that no program writes to would hold the open,
  // and with it the start of the program, for ever; opened so, it reads as
  // empty at once and is refused below.
  const FileDescriptor fd(
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return {{}, cannotOpen(path, systemReason(errno))};
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return {{}, cannotOpen(path, systemReason(errno))};
  switch (kindOfMode(status.st_mode)) {
    case FileKind::kRegular:
      return readRegular(fd.get(), path, limit, status.st_size);
    case FileKind::kPipe:
      return readPipe(fd.get(), path, limit, wait);
    default:
      return {{}, notADocument(path, kindOfMode(status.st_mode))};
  }
}

std::optional<QString> writeDocumentFile(const QString& path, const QByteArray& bytes) {
  const QString cannotSave = QStringLiteral("无法保存到 %1：%2。");
  // The temporary file would take the place of a pipe or a device: the
  // program reading the pipe would never get the text, and a device would be
  // gone.
  const std::optional<FileKind> kind = kindOfPath(path);
  if (kind && kind != FileKind::kRegular && kind != FileKind::kFolder) {
    return QStringLiteral("无法保存到 %1：它是%2，不是普通文件，文字存不进去。请另选一个文件保存。")
        .arg(QDir::toNativeSeparators(path), kindName(*kind));
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return failure(cannotSave, path, fileErrorReason(file));
  if (file.write(bytes) != bytes.size()) {
    const QString reason = fileErrorReason(file);
    file.cancelWriting();
    return failure(cannotSave, path, reason);
  }
  if (!file.commit()) return failure(cannotSave, path, fileErrorReason(file));
  return std::nullopt;
}

}  // namespace folio
