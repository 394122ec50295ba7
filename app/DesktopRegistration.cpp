#include "app/DesktopRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

#include "app/MimeAppsList.h"

namespace folio {

namespace {

using namespace Qt::StringLiterals;

QString FromEnvironmentOr(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  return QDir::isAbsolutePath(value) ? value : fallback;
}

// An argument of the Exec key, quoted as the desktop entry specification
// asks (with "%" doubled, since "%f" and its kind are field codes), then
// escaped once more as a string value of the entry.
QString ExecArgument(const QString& argument) {
  QString quoted;
  for (const QChar c : argument) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    if (c == u'%') quoted += u'%';
    quoted += c;
  }
  quoted = u'"' + quoted + u'"';
  return quoted.replace(u"\\"_s, u"\\\\"_s);
}

QByteArray ResourceBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The installed desktop entry, made to start the program at `programPath`:
// a program run from where it was built is found all the same.
QByteArray DesktopEntry(const QString& programPath) {
  QString entry = QString::fromUtf8(ResourceBytes(u":/folio.desktop"_s));
  entry.replace(u"\nExec=folio %f\n"_s, u"\nExec="_s + ExecArgument(programPath) + u" %f\n"_s);
  return entry.toUtf8();
}

// Replaces the file at `path` with `bytes` at one stroke, so that a reader
// never meets half a file. Gives whether it was written; a failure is added
// to `failures`.
bool WriteFile(const QString& path, const QByteArray& bytes, QStringList& failures) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    failures << u"%1：无法创建文件夹 %2"_s.arg(path, folder);
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    failures << u"%1：%2"_s.arg(path, file.errorString());
    return false;
  }
  return true;
}

// Writes `bytes` to `path` unless it already holds them. Gives whether the
// file changed.
bool WriteIfChanged(const QString& path, const QByteArray& bytes, QStringList& failures) {
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return false;
  return WriteFile(path, bytes, failures);
}

void RemoveIfPresent(const QString& path, QStringList& failures) {
  QFile file(path);
  if (file.exists() && !file.remove()) failures << u"%1：%2"_s.arg(path, file.errorString());
}

// Refreshes the desktop's cache of MIME types, where the tool is installed.
void UpdateMimeDatabase(const XdgFolders& folders) {
  const QString tool = QStandardPaths::findExecutable(u"update-mime-database"_s);
  if (tool.isEmpty()) return;
  QProcess process;
  process.start(tool, {folders.dataHome + u"/mime"_s});
  process.waitForFinished(10'000);
}

QString MimeAppsPath(const XdgFolders& folders) { return folders.configHome + u"/mimeapps.list"_s; }

// The list's bytes; empty when there is none yet. A list that is there but
// cannot be read is never written over: it is left alone and told.
std::optional<QByteArray> ReadMimeApps(const QString& path, QStringList& failures) {
  QFile file(path);
  if (!file.exists()) return QByteArray();
  if (!file.open(QIODevice::ReadOnly)) {
    failures << u"%1：%2"_s.arg(path, file.errorString());
    return std::nullopt;
  }
  return file.readAll();
}

// Rewrites the list with `change`, only when the change gives new bytes:
// a list that already says what the program needs is not touched.
using MimeAppsChange = std::optional<QByteArray> (*)(const QByteArray& list,
                                                     const QByteArray& mimeType,
                                                     const QByteArray& desktopEntry);

void ChangeMimeApps(const XdgFolders& folders, MimeAppsChange change, QStringList& failures) {
  const QString path = MimeAppsPath(folders);
  const std::optional<QByteArray> list = ReadMimeApps(path, failures);
  if (!list) return;
  const std::optional<QByteArray> changed =
      change(*list, QByteArray(kDocumentMimeType), QByteArray(kDesktopEntryName));
  if (changed) WriteFile(path, *changed, failures);
}

QString DesktopEntryPath(const XdgFolders& folders) {
  return folders.dataHome + u"/applications/"_s + QString::fromLatin1(kDesktopEntryName);
}

QString MimePackagePath(const XdgFolders& folders) {
  return folders.dataHome + u"/mime/packages/folio.xml"_s;
}

QString ProgramIconPath(const XdgFolders& folders) {
  return folders.dataHome + u"/icons/hicolor/scalable/apps/folio.svg"_s;
}

QString DocumentIconPath(const XdgFolders& folders) {
  return folders.dataHome + u"/icons/hicolor/scalable/mimetypes/application-x-wqx-fol.svg"_s;
}

}  // namespace

XdgFolders XdgFolders::FromEnvironment() {
  const QString home = QDir::homePath();
  return {FromEnvironmentOr("XDG_DATA_HOME", home + u"/.local/share"_s),
          FromEnvironmentOr("XDG_CONFIG_HOME", home + u"/.config"_s)};
}

QStringList RegisterWithDesktop(const XdgFolders& folders, const QString& programPath) {
  QStringList failures;
  WriteIfChanged(DesktopEntryPath(folders), DesktopEntry(programPath), failures);
  WriteIfChanged(ProgramIconPath(folders), ResourceBytes(u":/icons/folio.svg"_s), failures);
  WriteIfChanged(DocumentIconPath(folders), ResourceBytes(u":/icons/folio-document.svg"_s),
                 failures);
  if (WriteIfChanged(MimePackagePath(folders), ResourceBytes(u":/folio-mime.xml"_s), failures)) {
    UpdateMimeDatabase(folders);
  }
  ChangeMimeApps(folders, WithDefaultApplication, failures);
  return failures;
}

QStringList UnregisterFromDesktop(const XdgFolders& folders) {
  QStringList failures;
  for (const QString& path : {DesktopEntryPath(folders), ProgramIconPath(folders),
                              DocumentIconPath(folders), MimePackagePath(folders)}) {
    RemoveIfPresent(path, failures);
  }
  UpdateMimeDatabase(folders);
  ChangeMimeApps(folders, WithoutDefaultApplication, failures);
  return failures;
}

}  // namespace folio
