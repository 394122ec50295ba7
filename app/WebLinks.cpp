#include "app/WebLinks.h"

#include <QDesktopServices>
#include <QDir>

#include "app/CommandIds.h"

namespace folio {

QUrl WebLinkUrl(int commandId) {
  switch (commandId) {
    case kIdLinkRexue:
      return QUrl(QStringLiteral("http://www.rxzw.com/"));
    case kIdLinkQidian:
      return QUrl(QStringLiteral("https://www.qidian.com/"));
    case kIdLinkTianying:
      return QUrl(QStringLiteral("http://www.tywx.com/"));
    case kIdWebsite:
      return QUrl(QStringLiteral(FOLIO_WEBSITE));
    default:
      return {};
  }
}

void OpenWithDesktop(const QUrl& url) { QDesktopServices::openUrl(url); }

QUrl HelpFileUrl(const QString& startFolder) {
  return QUrl::fromLocalFile(QDir(startFolder).filePath(QStringLiteral("Help.chm")));
}

}  // namespace folio
