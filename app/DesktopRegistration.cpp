#include "app/DesktopRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace folio {

namespace {

using namespace Qt::StringLiterals;

const QString kDefaultsGroup = u"[Default Applications]"_s;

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

// Writes `bytes` to `path` unless it already holds them. Gives whether the
// file changed; a failure is added to `failures`.
bool WriteIfChanged(const QString& path, const QByteArray& bytes, QStringList& failures) {
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return false;
  existing.close();
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    failures << u"%1: the folder %2 cannot be made"_s.arg(path, folder);
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    failures << u"%1: %2"_s.arg(path, file.errorString());
    return false;
  }
  return true;
}

void RemoveIfPresent(const QString& path, QStringList& failures) {
  QFile file(path);
  if (file.exists() && !file.remove()) failures << u"%1: %2"_s.arg(path, file.errorString());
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

QString DefaultLine() {
  return QString::fromLatin1(kDocumentMimeType) + u'=' + QString::fromLatin1(kDesktopEntryName);
}

// The lines of mimeapps.list, and where the type's default is, if anywhere.
struct MimeApps {
  QStringList lines;
  qsizetype defaultsGroup = -1;
  qsizetype defaultLine = -1;
};

MimeApps ReadMimeApps(const QString& path) {
  MimeApps apps;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    apps.lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (apps.lines.last().isEmpty()) apps.lines.removeLast();
  }
  const QString key = QString::fromLatin1(kDocumentMimeType) + u'=';
  bool inDefaults = false;
  for (qsizetype i = 0; i < apps.lines.size(); ++i) {
    const QString line = apps.lines.at(i).trimmed();
    if (line.startsWith(u'[')) {
      inDefaults = line == kDefaultsGroup;
      if (inDefaults) apps.defaultsGroup = i;
    } else if (inDefaults && line.startsWith(key)) {
      apps.defaultLine = i;
    }
  }
  return apps;
}

QByteArray MimeAppsBytes(const MimeApps& apps) { return (apps.lines.join(u'\n') + u'\n').toUtf8(); }

void MakeDefaultUnlessChosen(const XdgFolders& folders, QStringList& failures) {
  MimeApps apps = ReadMimeApps(MimeAppsPath(folders));
  if (apps.defaultLine >= 0) return;
  if (apps.defaultsGroup < 0) {
    apps.lines << kDefaultsGroup << DefaultLine();
  } else {
    apps.lines.insert(apps.defaultsGroup + 1, DefaultLine());
  }
  WriteIfChanged(MimeAppsPath(folders), MimeAppsBytes(apps), failures);
}

void DropOurDefault(const XdgFolders& folders, QStringList& failures) {
  MimeApps apps = ReadMimeApps(MimeAppsPath(folders));
  if (apps.defaultLine < 0 || apps.lines.at(apps.defaultLine).trimmed() != DefaultLine()) return;
  apps.lines.removeAt(apps.defaultLine);
  WriteIfChanged(MimeAppsPath(folders), MimeAppsBytes(apps), failures);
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
  MakeDefaultUnlessChosen(folders, failures);
  return failures;
}

QStringList UnregisterFromDesktop(const XdgFolders& folders) {
  QStringList failures;
  for (const QString& path : {DesktopEntryPath(folders), ProgramIconPath(folders),
                              DocumentIconPath(folders), MimePackagePath(folders)}) {
    RemoveIfPresent(path, failures);
  }
  UpdateMimeDatabase(folders);
  DropOurDefault(folders, failures);
  return failures;
}

}  // namespace folio
