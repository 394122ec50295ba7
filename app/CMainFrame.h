#pragma once

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <array>

#include "app/CommandIds.h"

class QLabel;
class QToolBar;

namespace folio {

class CFolioDoc;
class CFolioView;
class EditorPrinting;
class MakeBookCommand;
class WebLinks;

// The main window: menu, toolbar, status bar and the editor. It makes the
// document and the view that shows it, one action per command, and routes
// the commands of the frame, the document, the view, printing, the
// make-book command and the links; the application connects its own (new,
// open, print setup, about, exit, the recent files). The caption shows the
// document's title.
class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  CFolioView* view() const { return view_; }
  CFolioDoc* document() const { return document_; }
  EditorPrinting& printing() const { return *printing_; }
  MakeBookCommand& makeBookCommand() const { return *makeBook_; }
  WebLinks& webLinks() const { return *webLinks_; }

  // The action of command `id`, or nullptr.
  QAction* action(int id) const;

  // Fills the recent-file entries of the File menu, newest first.
  void setRecentFiles(const QStringList& paths);

 public slots:
  // Opens each file in turn, after offering to save a modified document;
  // stops when the user cancels.
  void openFiles(const QStringList& paths);

 signals:
  void recentFileChosen(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* makeAction(int id);
  void createMenus();
  void createToolBar();
  void createStatusBar();
  void createKeyOnlyCommands();
  void connectCommands();
  void connectEnabledStates();
  void showTitle(const QString& title);
  void showRunning(bool running);

  QHash<int, QAction*> actions_;
  CFolioDoc* document_;
  CFolioView* view_;
  EditorPrinting* printing_;
  MakeBookCommand* makeBook_;
  WebLinks* webLinks_;
  QToolBar* toolBar_ = nullptr;
  QLabel* readyPane_ = nullptr;
  std::array<QAction*, kRecentFileCount> recentActions_{};
  QStringList recentPaths_;
};

}  // namespace folio
