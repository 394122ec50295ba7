#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace folio {

// The bytes of a document file, or the message that tells the user why they
// could not be read. `error` is empty exactly when the read succeeded.
struct DocumentFileContent {
  QByteArray bytes;
  QString error;
  // The bytes came through a pipe (a FIFO, or "<(command)" of the shell):
  // they cannot be read again, and there is no file to save them back to.
  bool fromPipe = false;
};

// Asked, about ten times a second while a pipe's writer sends nothing, with
// the bytes that have come so far, whether to go on waiting.
using PipeWait = std::function<bool(qint64 bytesSoFar)>;

// Reads the whole file at `path`. A file of more than `limit` bytes is not
// read at all: the editor could not hold it. A pipe is read to its end, and
// refused when it brings nothing or more than `limit` bytes; opening it
// never waits for a writer. While a writer keeps it waiting, `wait` (when
// given) may give the read up, which refuses it too. Devices, sockets and
// folders are refused without being read.
DocumentFileContent readDocumentFile(const QString& path, qint64 limit, const PipeWait& wait = {});

// Replaces the file at `path` with `bytes`. The bytes go to a temporary file
// beside it that then takes its place, so a failed save leaves the old file
// as it was. Something that is not a regular file (a pipe, a device) is
// never written to or replaced. Gives the message for the user when it
// fails.
std::optional<QString> writeDocumentFile(const QString& path, const QByteArray& bytes);

}  // namespace folio
