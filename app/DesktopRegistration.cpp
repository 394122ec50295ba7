#include "app/DesktopRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

#include "app/MimeAppsList.h"
#include "qtcommon/SystemReasonText.h"

namespace folio {

namespace {

using namespace Qt::StringLiterals;

QString fromEnvironmentOr(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  return QDir::isAbsolutePath(value) ? value : fallback;
}

// An argument of the Exec key, quoted as the desktop entry specification
// asks (with "%" doubled, since "%f" and its kind are field codes), then
// escaped once more as a string value of the entry.
QString execArgument(const QString& argument) {
  QString quoted;
  for (const QChar c : argument) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    if (c == u'%') quoted += u'%';
    quoted += c;
  }
  quoted = u'"' + quoted + u'"';
  return quoted.replace(u"\\"_s, u"\\\\"_s);
}

QByteArray resourceBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The installed desktop entry, made to start the program at `programPath`:
// a program run from where it was built is found all the same.
QByteArray desktopEntry(const QString& programPath) {
  QString entry = QString::fromUtf8(resourceBytes(u":/folio.desktop"_s));
  entry.replace(u"\nExec=folio %f\n"_s, u"\nExec="_s + execArgument(programPath) + u" %f\n"_s);
  return entry.toUtf8();
}

// Replaces the file at `path` with `bytes` at one stroke, so that a reader
// never meets half a file. Gives whether it was written; a failure is added
// to `failures`.
bool writeFile(const QString& path, const QByteArray& bytes, QStringList& failures) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    failures << u"%1：无法创建文件夹 %2"_s.arg(path, folder);
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    failures << u"%1：%2"_s.arg(path, fileErrorReason(file));
    return false;
  }
  return true;
}

// Writes `bytes` to `path` unless it already holds them. Gives whether the
// file changed.
bool writeIfChanged(const QString& path, const QByteArray& bytes, QStringList& failures) {
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return false;
  return writeFile(path, bytes, failures);
}

void removeIfPresent(const QString& path, QStringList& failures) {
  QFile file(path);
  if (file.exists() && !file.remove()) failures << u"%1：%2"_s.arg(path, fileErrorReason(file));
}

// Refreshes the desktop's cache of MIME types, where the tool is installed.
void updateMimeDatabase(const XdgFolders& folders) {
  const QString tool = QStandardPaths::findExecutable(u"update-mime-database"_s);
  if (tool.isEmpty()) return;
  QProcess process;
  process.start(tool, {folders.dataHome + u"/mime"_s});
  process.waitForFinished(10'000);
}

QString mimeAppsPath(const XdgFolders& folders) { return folders.configHome + u"/mimeapps.list"_s; }

// The list's bytes; empty when there is none yet. A list that is there but
// cannot be read is never written over: it is left alone and told.
std::optional<QByteArray> readMimeApps(const QString& path, QStringList& failures) {
  QFile file(path);
  if (!file.exists()) return QByteArray();
  if (!file.open(QIODevice::ReadOnly)) {
    failures << u"%1：%2"_s.arg(path, fileErrorReason(file));
    return std::nullopt;
  }
  return file.readAll();
}

// Rewrites the list with `change`, only when the change gives new bytes:
// a list that already says what the program needs is not touched.
using MimeAppsChange = std::optional<QByteArray> (*)(const QByteArray& list,
                                                     const QByteArray& mimeType,
                                                     const QByteArray& desktopEntry);

void changeMimeApps(const XdgFolders& folders, MimeAppsChange change, QStringList& failures) {
  const QString path = mimeAppsPath(folders);
  const std::optional<QByteArray> list = readMimeApps(path, failures);
  if (!list) return;
  const std::optional<QByteArray> changed =
      change(*list, QByteArray(kDocumentMimeType), QByteArray(kDesktopEntryName));
  if (changed) writeFile(path, *changed, failures);
}

QString desktopEntryPath(const XdgFolders& folders) {
  return folders.dataHome + u"/applications/"_s + QString::fromLatin1(kDesktopEntryName);
}

QString mimePackagePath(const XdgFolders& folders) {
  return folders.dataHome + u"/mime/packages/folio.xml"_s;
}

QString programIconPath(const XdgFolders& folders) {
  return folders.dataHome + u"/icons/hicolor/scalable/apps/folio.svg"_s;
}

QString documentIconPath(const XdgFolders& folders) {
  return folders.dataHome + u"/icons/hicolor/scalable/mimetypes/application-x-wqx-fol.svg"_s;
}

}  // namespace

XdgFolders XdgFolders::fromEnvironment() {
  const QString home = QDir::homePath();
  return {fromEnvironmentOr("XDG_DATA_HOME", home + u"/.local/share"_s),
          fromEnvironmentOr("XDG_CONFIG_HOME", home + u"/.config"_s)};
}

QStringList registerWithDesktop(const XdgFolders& folders, const QString& programPath) {
  QStringList failures;
  writeIfChanged(desktopEntryPath(folders), desktopEntry(programPath), failures);
  writeIfChanged(programIconPath(folders), resourceBytes(u":/icons/folio.svg"_s), failures);
  writeIfChanged(documentIconPath(folders), resourceBytes(u":/icons/folio-document.svg"_s),
                 failures);
  if (writeIfChanged(mimePackagePath(folders), resourceBytes(u":/folio-mime.xml"_s), failures)) {
    updateMimeDatabase(folders);
  }
  changeMimeApps(folders, withDefaultApplication, failures);
  return failures;
}

QStringList unregisterFromDesktop(const XdgFolders& folders) {
  QStringList failures;
  for (const QString& path : {desktopEntryPath(folders), programIconPath(folders),
                              documentIconPath(folders), mimePackagePath(folders)}) {
    removeIfPresent(path, failures);
  }
  updateMimeDatabase(folders);
  changeMimeApps(folders, withoutDefaultApplication, failures);
  return failures;
}

}  // namespace folio
