#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QWidget;

namespace folio {

// The web address that a novel site's link command (32786 to 32788) opens;
// empty for any other command.
QUrl webLinkUrl(int commandId);

// Hands `url` to the desktop's default handler. Whether a browser or viewer
// starts is the desktop's business: the program reports nothing either way.
void openWithDesktop(const QUrl& url);

// The help file, looked for in `startFolder`: the folder the program was
// started in, not whatever folder a file dialog has moved to since.
QUrl helpFileUrl(const QString& startFolder);

// The program's README, which stands in for a web site of its own: where
// an installed program (in `programFolder`) has it, else in the source tree
// of a program run from where it was built. Empty when neither is there.
QString readmePath(const QString& programFolder);

// The link commands of the make-book and help menus: the novel sites, the
// program's own pages (its README) and its help file. The folder the
// program was in when they were made is where the help file is looked for.
class WebLinks : public QObject {
  Q_OBJECT

 public:
  explicit WebLinks(QWidget* window);

  const QString& startFolder() const { return startFolder_; }

 public slots:
  // A novel site's link, or 网站 (32782).
  void openLink(int commandId);
  void openHelp();

 private:
  QWidget* window_;
  QString startFolder_;
};

}  // namespace folio
