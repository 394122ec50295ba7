/*
 * Turns link commands into addresses and hands them to the desktop. 网站 opens the README instead:
 * first beside the installed program, then in the source tree, and a message names both paths when
 * neither exists. The help file is looked for in the folder that was current when WebLinks was
 * made.
 */
#include "app/WebLinks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "app/CommandIds.h"
#include "qtcommon/MessageBoxes.h"

namespace folio {

namespace {

// Where an installed program's README is, beside the program in `programFolder`.
QString installedReadme(const QString& programFolder) {
  // cleanPath resolves any "." or ".." segments the build-time relative folder brings into the
  // joined path.
  return QDir::cleanPath(programFolder + u'/' + QStringLiteral(FOLIO_DOC_FROM_PROGRAM) +
                         QStringLiteral("/README.md"));
}

QString sourceReadme() { return QStringLiteral(FOLIO_SOURCE_README); }

}  // namespace

QUrl webLinkUrl(int commandId) {
  switch (commandId) {
    case kIdLinkRexue:
      return QUrl(QStringLiteral("http://www.rxzw.com/"));
    case kIdLinkQidian:
      return QUrl(QStringLiteral("https://www.qidian.com/"));
    case kIdLinkTianying:
      return QUrl(QStringLiteral("http://www.tywx.com/"));
    default:
      return {};
  }
}

void openWithDesktop(const QUrl& url) { QDesktopServices::openUrl(url); }

QUrl helpFileUrl(const QString& startFolder) {
  return QUrl::fromLocalFile(QDir(startFolder).filePath(QStringLiteral("Help.chm")));
}

QString readmePath(const QString& programFolder) {
  // The installed copy wins, so the source tree is only reached by a program run from where it was
  // built.
  for (const QString& path : {installedReadme(programFolder), sourceReadme()}) {
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

WebLinks::WebLinks(QWidget* window)
    : QObject(window), window_(window), startFolder_(QDir::currentPath()) {}

void WebLinks::openLink(int commandId) {
  // An id that webLinkUrl does not know yields an empty QUrl, which is passed on as it is.
  if (commandId != kIdWebsite) {
    openWithDesktop(webLinkUrl(commandId));
    return;
  }
  const QString programFolder = QCoreApplication::applicationDirPath();
  const QString readme = readmePath(programFolder);
  if (readme.isEmpty()) {
    showMessage(window_,
                QStringLiteral("找不到程序的说明文件：程序旁的 %1 和源代码中的 %2 都不存在。")
                    .arg(QDir::toNativeSeparators(installedReadme(programFolder)),
                         QDir::toNativeSeparators(sourceReadme())));
    return;
  }
  openWithDesktop(QUrl::fromLocalFile(readme));
}

void WebLinks::openHelp() { openWithDesktop(helpFileUrl(startFolder_)); }

}  // namespace folio
