/*
 * The main window builds its document, view and helpers in the constructor, then makes one QAction
 * per command from the command table and keeps each in actions_ under its command number, so later
 * steps and callers find it with action(). The order of the setup calls matters: the menus make
 * nearly every action, and the toolbar, the wiring and the enabled states only look those actions
 * up, so they must come after. The four recent-file actions are held in recentActions_ and their
 * paths in recentPaths_, which setRecentFiles keeps in step. Closing the window and opening files
 * both ask the document's saveModified first.
 */
#include "app/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>

#include "app/AppInfo.h"
#include "app/AppResources.h"
#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CommandTable.h"
#include "app/DroppedFiles.h"
#include "app/EditorPrinting.h"
#include "app/KeyLockIndicators.h"
#include "app/MakeBookCommand.h"
#include "app/RecentFileList.h"
#include "app/WebLinks.h"

namespace folio {

namespace {

// Texts of the status bar's stretching pane: the first while idle, the second while the make-book
// command runs.
const QString kReady = QStringLiteral("就绪");
const QString kMakingBook = QStringLiteral("正在制作书籍…");

// The clipboard may have no MIME data at all, so a null pointer counts as no text.
bool clipboardHoldsText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

}  // namespace

// The members are built in their declaration order, which matches this list, so document_ exists
// before the view that takes it and the view exists before the printing and make-book helpers.
CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent),
      document_(new CFolioDoc(this)),
      view_(new CFolioView(document_, this)),
      printing_(new EditorPrinting(view_, this)),
      makeBook_(new MakeBookCommand(document_, view_, this)),
      webLinks_(new WebLinks(this)) {
  loadAppResources();
  // The window carries its number as its object name, as the toolbar and status bar carry theirs.
  setObjectName(QString::number(kIdMainFrame));
  setWindowIcon(QIcon(QStringLiteral(":/icons/folio.svg")));
  setCentralWidget(view_);
  // Without this, dragEnterEvent and dropEvent would never be called for the frame itself.
  setAcceptDrops(true);
  // Qt's menu of bars would list the toolbar a second time, without a name.
  setContextMenuPolicy(Qt::PreventContextMenu);
  // createToolBar and connectCommands look up actions that only createMenus makes, and
  // connectCommands also needs toolBar_; a different order would hand them null actions.
  createMenus();
  createToolBar();
  createStatusBar();
  createKeyOnlyCommands();
  connectCommands();
  connectEnabledStates();
  connect(document_, &CFolioDoc::titleChanged, this, &CMainFrame::showTitle);
  // Files dropped on the editor take the same path as files dropped on the frame.
  connect(view_, &CFolioView::filesDropped, this, &CMainFrame::openFiles);
  connect(makeBook_, &MakeBookCommand::runningChanged, this, &CMainFrame::showRunning);
  // After the command has returned, so that the window closes or the
  // program quits from its main loop.
  connect(makeBook_, &MakeBookCommand::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
  connect(
      makeBook_, &MakeBookCommand::quitRequested, this,
      [](int status) { QCoreApplication::exit(status); }, Qt::QueuedConnection);
  // Needs recentActions_ from createMenus; an empty list leaves only the first entry showing,
  // greyed.
  setRecentFiles({});
  document_->onNewDocument();
  resize(800, 600);
}

// The view goes first: it shows the document's text, which must not go
// before it.
CMainFrame::~CMainFrame() { delete view_; }

// QHash::value gives nullptr for a number with no action, for example any command asked for before
// createMenus has run.
QAction* CMainFrame::action(int id) const { return actions_.value(id); }

// The number goes into both data and the object name, so the recent-file slot and finders can tell
// actions apart. A second call with the same number replaces the earlier action in actions_.
QAction* CMainFrame::makeAction(int id) {
  const CommandInfo* command = findCommand(id);
  auto* action = new QAction(menuTextOf(*command), this);
  action->setData(id);
  action->setObjectName(QString::number(id));
  action->setShortcuts(command->keys);
  action->setStatusTip(statusTipOf(*command));
  // Commands whose prompt has no tooltip part, such as the link commands, keep Qt's default
  // tooltip, the action's text.
  if (!toolTipOf(*command).isEmpty()) action->setToolTip(toolTipOf(*command));
  if (!command->icon.isEmpty()) action->setIcon(QIcon(command->icon));
  actions_.insert(id, action);
  return action;
}

void CMainFrame::createMenus() {
  for (const MenuInfo& menuInfo : mainMenu()) {
    QMenu* menu = menuBar()->addMenu(menuInfo.title);
    for (const int id : menuInfo.items) {
      if (id == 0) {
        menu->addSeparator();
      } else if (id == kIdFileMru1) {
        for (int i = 0; i < kRecentFileCount; ++i) {
          QAction* recent = makeAction(kIdFileMru1 + i);
          recentActions_[static_cast<std::size_t>(i)] = recent;
          menu->addAction(recent);
        }
      } else {
        menu->addAction(makeAction(id));
      }
    }
  }
}

void CMainFrame::createToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QString::number(kIdToolBar));
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  for (const int id : toolbarButtons()) {
    if (id == 0) {
      toolBar_->addSeparator();
    } else {
      // Every toolbar number must already have an action from the menus, or a null action would be
      // added.
      toolBar_->addAction(action(id));
    }
  }
  addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::createStatusBar() {
  statusBar()->setObjectName(QString::number(kIdStatusBar));
  readyPane_ = new QLabel(kReady, statusBar());
  readyPane_->setObjectName(QStringLiteral("0"));
  // A normal widget: a command's prompt covers it while an item is
  // highlighted, and it shows again when the prompt goes.
  statusBar()->addWidget(readyPane_, 1);
  // Parented to the status bar, which owns and places it.
  new KeyLockIndicators(statusBar());
}

void CMainFrame::createKeyOnlyCommands() {
  // F6 and Shift+F6 switch panes in a split window; this window has one pane,
  // so their keys are taken and do nothing.
  for (const int id : keyOnlyCommands()) {
    QAction* action = makeAction(id);
    action->setEnabled(false);
    // An action's keys only work once a widget holds it, so the disabled actions are added to the
    // window itself.
    addAction(action);
  }
}

void CMainFrame::connectCommands() {
  connect(action(kIdFileSave), &QAction::triggered, document_, &CFolioDoc::doFileSave);
  connect(action(kIdFileSaveAs), &QAction::triggered, document_, &CFolioDoc::doSaveAs);
  connect(action(kIdFilePrint), &QAction::triggered, printing_, &EditorPrinting::print);
  connect(action(kIdFilePrintPreview), &QAction::triggered, printing_, &EditorPrinting::preview);
  connect(action(kIdEditUndo), &QAction::triggered, view_, &CFolioView::undo);
  connect(action(kIdEditCut), &QAction::triggered, view_, &CFolioView::cut);
  connect(action(kIdEditCopy), &QAction::triggered, view_, &CFolioView::copy);
  connect(action(kIdEditPaste), &QAction::triggered, view_, &CFolioView::paste);
  connect(action(kIdMakeBook), &QAction::triggered, makeBook_, &MakeBookCommand::run);
  // One lambda per link captures its number, so a single openLink serves all four.
  for (const int id : {kIdLinkRexue, kIdLinkQidian, kIdLinkTianying, kIdWebsite}) {
    connect(action(id), &QAction::triggered, webLinks_, [this, id] { webLinks_->openLink(id); });
  }
  connect(action(kIdHelp), &QAction::triggered, webLinks_, &WebLinks::openHelp);
  for (QAction* recent : recentActions_) {
    connect(recent, &QAction::triggered, this, [this, recent] {
      // The index comes from the action's number, for example 57618 gives 2; the guard drops a
      // click on the placeholder entry shown when recentPaths_ is empty.
      const int index = recent->data().toInt() - kIdFileMru1;
      if (index < recentPaths_.size()) emit recentFileChosen(recentPaths_.at(index));
    });
  }

  QAction* toolBarItem = action(kIdViewToolbar);
  toolBarItem->setCheckable(true);
  toolBarItem->setChecked(true);
  // Both directions are linked so the menu check follows the toolbar however it is hidden;
  // setChecked with an unchanged state emits no toggled, so the pair does not loop.
  connect(toolBarItem, &QAction::toggled, toolBar_, &QToolBar::setVisible);
  connect(toolBar_, &QToolBar::visibilityChanged, toolBarItem, &QAction::setChecked);
  QAction* statusBarItem = action(kIdViewStatusBar);
  statusBarItem->setCheckable(true);
  statusBarItem->setChecked(true);
  connect(statusBarItem, &QAction::toggled, statusBar(), &QStatusBar::setVisible);
}

void CMainFrame::connectEnabledStates() {
  QAction* undo = action(kIdEditUndo);
  QAction* cut = action(kIdEditCut);
  QAction* copy = action(kIdEditCopy);
  QAction* paste = action(kIdEditPaste);
  // Undo, cut and copy start disabled and wait for the view's signals; cut and copy both follow
  // whether text is selected.
  undo->setEnabled(false);
  cut->setEnabled(false);
  copy->setEnabled(false);
  paste->setEnabled(clipboardHoldsText());
  connect(view_, &CFolioView::undoAvailable, undo, &QAction::setEnabled);
  connect(view_, &CFolioView::copyAvailable, cut, &QAction::setEnabled);
  connect(view_, &CFolioView::copyAvailable, copy, &QAction::setEnabled);
  // Paste is rechecked on every clipboard change, not only at start.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, paste,
          [paste] { paste->setEnabled(clipboardHoldsText()); });
}

void CMainFrame::setRecentFiles(const QStringList& paths) {
  // Paths beyond the fourth are dropped; for example six paths keep the first four.
  recentPaths_ = paths.mid(0, kRecentFileCount);
  const QStringList names = menuNames(recentPaths_);
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* action = recentActions_[static_cast<std::size_t>(i)];
    if (i < recentPaths_.size()) {
      // The number before each name is its access key, as in "&1" followed by the name menuNames
      // gave.
      action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(names.at(i)));
      action->setEnabled(true);
      action->setVisible(true);
    } else {
      // With no recent file the first entry stays as a greyed placeholder.
      action->setText(findCommand(kIdFileMru1)->text);
      action->setEnabled(false);
      // With two paths, entries 0 and 1 show and entries 2 and 3 are hidden.
      action->setVisible(i == 0 && recentPaths_.isEmpty());
    }
  }
}

void CMainFrame::showTitle(const QString& title) {
  // A title "a.fol" shows as "a.fol - " followed by kAppName.
  setWindowTitle(title + QStringLiteral(" - ") + kAppName);
}

void CMainFrame::showRunning(bool running) { readyPane_->setText(running ? kMakingBook : kReady); }

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The close goes ahead only when saveModified gives true; otherwise the window stays open.
  if (document_->saveModified()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // A drag is accepted only when it carries at least one local file, so other drops show as
  // refused.
  if (!droppedLocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QStringList paths = droppedLocalFiles(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  openFiles(paths);
}

void CMainFrame::openFiles(const QStringList& paths) {
  for (const QString& path : paths) {
    // The one document takes each file in turn, so a modified one is offered for saving before
    // every open; with three paths and a cancel at the second, only the first is opened.
    if (!document_->saveModified()) return;
    document_->onOpenDocument(path);
  }
}

}  // namespace folio
