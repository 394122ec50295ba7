#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace folio {

// The bytes of a document file, or the message that tells the user why they
// could not be read. `error` is empty exactly when the read succeeded.
struct DocumentFileContent {
  QByteArray bytes;
  QString error;
};

// Reads the whole file at `path`. A file of more than `limit` bytes is not
// read at all: the editor could not hold it.
DocumentFileContent ReadDocumentFile(const QString& path, qint64 limit);

// Replaces the file at `path` with `bytes`. The bytes go to a temporary file
// beside it that then takes its place, so a failed save leaves the old file
// as it was. Gives the message for the user when it fails.
std::optional<QString> WriteDocumentFile(const QString& path, const QByteArray& bytes);

}  // namespace folio
