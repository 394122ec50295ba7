#include "app/DesktopRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <functional>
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

// The file's bytes, also of a resource; empty when it cannot be read.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The installed desktop entry, made to start the program at `programPath`:
// a program run from where it was built is found all the same.
QByteArray desktopEntry(const QString& programPath) {
  QString entry = QString::fromUtf8(fileBytes(u":/"_s + QString::fromLatin1(kDesktopEntryName)));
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
using MimeAppsChange = std::function<std::optional<QByteArray>(const QByteArray& list)>;

void changeMimeApps(const XdgFolders& folders, const MimeAppsChange& change,
                    QStringList& failures) {
  const QString path = mimeAppsPath(folders);
  const std::optional<QByteArray> list = readMimeApps(path, failures);
  if (!list) return;
  const std::optional<QByteArray> changed = change(*list);
  if (changed) writeFile(path, *changed, failures);
}

QString applicationsFolder(const XdgFolders& folders) {
  return folders.dataHome + u"/applications/"_s;
}

QString desktopEntryPath(const XdgFolders& folders) {
  return applicationsFolder(folders) + QString::fromLatin1(kDesktopEntryName);
}

QString earlierDesktopEntryPath(const XdgFolders& folders) {
  return applicationsFolder(folders) + QString::fromLatin1(kEarlierDesktopEntryName);
}

QString mimePackagePath(const XdgFolders& folders) {
  return folders.dataHome + u"/mime/packages/folio.xml"_s;
}

QString programIconPath(const XdgFolders& folders) {
  return folders.dataHome + u"/icons/hicolor/scalable/apps/"_s + QString::fromLatin1(kDesktopId) +
         u".svg"_s;
}

QString earlierProgramIconPath(const XdgFolders& folders) {
  return folders.dataHome + u"/icons/hicolor/scalable/apps/folio.svg"_s;
}

QString documentIconPath(const XdgFolders& folders) {
  return folders.dataHome + u"/icons/hicolor/scalable/mimetypes/application-x-wqx-fol.svg"_s;
}

// What the earlier name holds in the home: an earlier version's entry,
// known by the file type it opens, another program's entry, or nothing.
enum class EarlierEntry { kNone, kOurs, kAnotherProgram };

EarlierEntry earlierEntry(const XdgFolders& folders) {
  const QString path = earlierDesktopEntryPath(folders);
  if (!QFileInfo::exists(path)) return EarlierEntry::kNone;
  const QByteArray opensOurType = "\nMimeType="_ba + kDocumentMimeType + ';';
  return fileBytes(path).contains(opensOurType) ? EarlierEntry::kOurs
                                                : EarlierEntry::kAnotherProgram;
}

// Removes an earlier version's entry and icon, which beside the new ones
// would show the program twice among the applications. Gives the earlier
// names whose default lines in mimeapps.list are the program's: all but one
// that another program's entry in the home bears. (With no entry there, a
// default naming it is an earlier version's, installed or since removed.)
QByteArrayList removeEarlierRegistration(const XdgFolders& folders, QStringList& failures) {
  switch (earlierEntry(folders)) {
    case EarlierEntry::kAnotherProgram:
      return {};
    case EarlierEntry::kOurs:
      removeIfPresent(earlierDesktopEntryPath(folders), failures);
      removeIfPresent(earlierProgramIconPath(folders), failures);
      break;
    case EarlierEntry::kNone:
      break;
  }
  return {kEarlierDesktopEntryName};
}

}  // namespace

// An installed program has its desktop entry where `cmake --install` and
// the Debian package put it, in share/applications beside the bin folder
// that holds the program; a program run where it was built has none there.
// Looking beside the program, not at a fixed prefix, keeps the answer right
// for an installed tree that has moved.
bool isInstalledProgram(const QString& programPath) {
  const QString programFolder = QFileInfo(programPath).absolutePath();
  return QFileInfo::exists(programFolder + u'/' + QStringLiteral(FOLIO_APPLICATIONS_FROM_PROGRAM) +
                           u'/' + QString::fromLatin1(kDesktopEntryName));
}

XdgFolders XdgFolders::fromEnvironment() {
  const QString home = QDir::homePath();
  return {fromEnvironmentOr("XDG_DATA_HOME", home + u"/.local/share"_s),
          fromEnvironmentOr("XDG_CONFIG_HOME", home + u"/.config"_s)};
}

QStringList registerWithDesktop(const XdgFolders& folders, const QString& programPath) {
  QStringList failures;
  writeIfChanged(desktopEntryPath(folders), desktopEntry(programPath), failures);
  writeIfChanged(programIconPath(folders), fileBytes(u":/icons/folio.svg"_s), failures);
  writeIfChanged(documentIconPath(folders), fileBytes(u":/icons/folio-document.svg"_s), failures);
  if (writeIfChanged(mimePackagePath(folders), fileBytes(u":/folio-mime.xml"_s), failures)) {
    updateMimeDatabase(folders);
  }
  const QByteArrayList earlierNames = removeEarlierRegistration(folders, failures);
  changeMimeApps(
      folders,
      [&](const QByteArray& list) {
        return withDefaultApplication(list, kDocumentMimeType, kDesktopEntryName, earlierNames);
      },
      failures);
  return failures;
}

QStringList unregisterFromDesktop(const XdgFolders& folders) {
  QStringList failures;
  for (const QString& path : {desktopEntryPath(folders), programIconPath(folders),
                              documentIconPath(folders), mimePackagePath(folders)}) {
    removeIfPresent(path, failures);
  }
  const QByteArrayList earlierNames = removeEarlierRegistration(folders, failures);
  updateMimeDatabase(folders);
  changeMimeApps(
      folders,
      [&](const QByteArray& list) {
        return withoutDefaultApplication(list, kDocumentMimeType,
                                         QByteArrayList{kDesktopEntryName} + earlierNames);
      },
      failures);
  return failures;
}

}  // namespace folio
