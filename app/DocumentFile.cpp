#include "app/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace folio {

namespace {

QString Failure(const QString& what, const QString& path, const QString& reason) {
  return what.arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace

DocumentFileContent ReadDocumentFile(const QString& path, qint64 limit) {
  const QString cannotOpen = QStringLiteral("Cannot open %1.\n%2");
  if (QFileInfo(path).isDir()) {
    return {{}, Failure(cannotOpen, path, QStringLiteral("It is a folder, not a file."))};
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {{}, Failure(cannotOpen, path, file.errorString())};
  if (file.size() > limit) return {{}, QStringLiteral("The file is too large to open.")};
  // A file that is not a regular file tells no size; it is read in pieces so
  // that the limit still holds.
  QByteArray bytes;
  bytes.reserve(file.size());
  while (!file.atEnd()) {
    const QByteArray piece = file.read(1 << 20);
    if (piece.isEmpty() && file.error() != QFileDevice::NoError) {
      return {{}, Failure(QStringLiteral("Cannot read %1.\n%2"), path, file.errorString())};
    }
    if (piece.isEmpty()) break;
    if (bytes.size() + piece.size() > limit) {
      return {{}, QStringLiteral("The file is too large to open.")};
    }
    bytes += piece;
  }
  return {bytes, {}};
}

std::optional<QString> WriteDocumentFile(const QString& path, const QByteArray& bytes) {
  const QString cannotSave = QStringLiteral("Cannot save %1.\n%2");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Failure(cannotSave, path, file.errorString());
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return Failure(cannotSave, path, reason);
  }
  if (!file.commit()) return Failure(cannotSave, path, file.errorString());
  return std::nullopt;
}

}  // namespace folio
