// The main window: its menus, toolbar and status bar as the program defines
// them, the caption, the view toggles, dropped files and the link commands.
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/CAboutDlg.h"
#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/WebLinks.h"
#include "gui/GuiTestFiles.h"
#include "gui/GuiTestMain.h"

using folio::test::MessageRecorder;

namespace {

// A menu's or toolbar's items as "id text", "-" for a separator; hidden
// items are left out.
QStringList itemTexts(const QList<QAction*>& actions, bool withText) {
  // Separators are tested before visibility, so a hidden separator is still listed as "-" and only
  // hidden command items drop out.
  QStringList items;
  for (const QAction* action : actions) {
    if (action->isSeparator()) {
      items << QStringLiteral("-");
    } else if (action->isVisible()) {
      // The id is read from the action's data as an integer; an action whose data holds no number
      // shows as 0.
      const QString id = QString::number(action->data().toInt());
      // With withText false only the id is kept, which is how the toolbar check compares its
      // buttons.
      items << (withText ? id + u' ' + action->text() : id);
    }
  }
  return items;
}

// The index counts the menu bar's top-level items from 0 and must be below their count, since at()
// is not checked; the result is that item's submenu.
QMenu* menu(const folio::CMainFrame& frame, int index) {
  return frame.menuBar()->actions().at(index)->menu();
}

// Receives the URLs that the program hands to the desktop.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Registering for these three schemes makes QDesktopServices::openUrl call open() here instead
  // of starting a browser or file viewer. The slot is named as a string, so it must keep the name
  // "open" and take one QUrl.
  UrlRecorder() {
    for (const char* scheme : {"http", "https", "file"}) {
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
  }
  // Unregistering ends the redirection, so a later test's URLs never reach a destroyed recorder.
  ~UrlRecorder() override {
    for (const char* scheme : {"http", "https", "file"}) {
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
  }
  // URLs in the order the program asked for them.
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls << url; }
};

}  // namespace

// Each test builds its own CMainFrame, while the one application object made by
// FOLIO_GUI_TEST_MAIN serves them all.
class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  // The shortcut's column holds the shortcut alone, its access key in the
  // item's name.
  void theMenusHoldTheirItemsInOrder_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    // Each string is built as itemTexts builds it: the command's number, a space, then the item
    // text with any shortcut after a tab. The 57616 row is the recent-files placeholder that
    // theRecentFilesTakeThePlaceholdersPlace shows being replaced.
    QTest::newRow("file") << "文件(&F)"
                          << QStringList{"57600 新建(&N)\tCtrl+N",
                                         "57601 打开...(&O)\tCtrl+O",
                                         "57603 保存(&S)\tCtrl+S",
                                         "57604 另存为(&A)...",
                                         "-",
                                         "57607 打印...(&P)\tCtrl+P",
                                         "57609 打印预览(&V)",
                                         "57606 打印设置(&R)...",
                                         "-",
                                         "57616 最近的文件",
                                         "-",
                                         "57665 退出(&X)"};
    QTest::newRow("edit") << "编辑(&E)"
                          << QStringList{"57643 撤消(&U)\tCtrl+Z", "-", "57635 剪切(&T)\tCtrl+X",
                                         "57634 复制(&C)\tCtrl+C", "57637 粘贴(&P)\tCtrl+V"};
    QTest::newRow("make book") << "制作书籍(&M)"
                               << QStringList{"32772 制作书籍(&M)", "32786 热血中文(&R)",
                                              "32787 起点中文(&C)", "32788 天鹰文学(&T)"};
    QTest::newRow("view") << "视图(&V)" << QStringList{"59392 工具栏(&T)", "59393 状态栏(&S)"};
    QTest::newRow("help") << "帮助(&H)"
                          << QStringList{"57664 关于 Folio生成器(&A)...", "32782 网站(&W)",
                                         "32783 帮助(&H)"};
  }
  void theMenusHoldTheirItemsInOrder() {
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    folio::CMainFrame frame;
    // The row's data tag picks the menu's position in the order the rows are added; any tag not
    // named here falls to 4, so a new row needs its own branch.
    const int index = QTest::currentDataTag() == QByteArray("file")        ? 0
                      : QTest::currentDataTag() == QByteArray("edit")      ? 1
                      : QTest::currentDataTag() == QByteArray("make book") ? 2
                      : QTest::currentDataTag() == QByteArray("view")      ? 3
                                                                           : 4;
    // Checking the count first keeps menu(frame, index) inside the bar's five items.
    QCOMPARE(frame.menuBar()->actions().size(), 5);
    QCOMPARE(menu(frame, index)->title(), title);
    QCOMPARE(itemTexts(menu(frame, index)->actions(), true), items);
  }

  // One entry too long for the menu shortens the others of its folder the
  // same way; a file elsewhere, shorter, stays whole.
  void recentFilesOfOneFolderAreShortenedAlike() {
    folio::CMainFrame frame;
    frame.setRecentFiles({"/home/reader/data/the-story.fol", "/home/reader/data/b.fol",
                          "/home/reader/data/c.fol", "/tmp/d.fol"});
    // Items 0 to 8 of the file menu run from 新建 to the separator after 打印设置, so the recent files
    // start at index 9. The long "/home/reader/data/the-story.fol" loses its leading "/home" to
    // "/...", b.fol and c.fol of the same folder are cut the same way though they would fit, and
    // "/tmp/d.fol" stays whole.
    QCOMPARE(
        itemTexts(menu(frame, 0)->actions(), true).mid(9, 4),
        (QStringList{"57616 &1 /.../reader/data/the-story.fol", "57617 &2 /.../reader/data/b.fol",
                     "57618 &3 /.../reader/data/c.fol", "57619 &4 /tmp/d.fol"}));
  }

  void theRecentFilesTakeThePlaceholdersPlace() {
    folio::CMainFrame frame;
    // While no file is recent the first entry is the disabled placeholder.
    QVERIFY(!frame.action(folio::kIdFileMru1)->isEnabled());
    frame.setRecentFiles({"/tmp/b.fol", "/a/very/long/folder/name/that/goes/on/and/on/c.fol"});
    const QStringList items = itemTexts(menu(frame, 0)->actions(), true);
    // Only two files are given, so indices 11 and 12 are already the separator and 退出: the unused
    // entries are hidden and itemTexts skips them. The long path keeps its last folders,
    // "/.../that/goes/on/and/on/c.fol".
    QCOMPARE(items.mid(9, 4),
             (QStringList{"57616 &1 /tmp/b.fol", "57617 &2 /.../that/goes/on/and/on/c.fol", "-",
                          "57665 退出(&X)"}));
    QVERIFY(frame.action(folio::kIdFileMru1)->isEnabled());
    QCOMPARE(frame.action(folio::kIdFileMru1)->statusTip(), QStringLiteral("打开此文档"));
    QSignalSpy chosen(&frame, &folio::CMainFrame::recentFileChosen);
    // The second entry is triggered, and the signal must carry its full path, not the shortened
    // text shown in the menu.
    frame.action(folio::kIdFileMru1 + 1)->trigger();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0][0].toString(),
             QStringLiteral("/a/very/long/folder/name/that/goes/on/and/on/c.fol"));
  }

  void theCommandsHaveTheirKeys_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("keys");
    QTest::newRow("new") << 57600 << "Ctrl+N";
    QTest::newRow("open") << 57601 << "Ctrl+O";
    QTest::newRow("save") << 57603 << "Ctrl+S";
    QTest::newRow("print") << 57607 << "Ctrl+P";
    // Two shortcuts are written joined by "; ", which listFromString splits; QCOMPARE compares the
    // lists in order, so the primary key must come first.
    QTest::newRow("undo") << 57643 << "Ctrl+Z; Alt+Backspace";
    QTest::newRow("cut") << 57635 << "Ctrl+X; Shift+Del";
    QTest::newRow("copy") << 57634 << "Ctrl+C; Ctrl+Ins";
    QTest::newRow("paste") << 57637 << "Ctrl+V; Shift+Ins";
    QTest::newRow("next pane") << 57680 << "F6";
    QTest::newRow("previous pane") << 57681 << "Shift+F6";
    // An empty string means the command has no key at all.
    QTest::newRow("save as") << 57604 << "";
    QTest::newRow("make book") << 32772 << "";
  }
  void theCommandsHaveTheirKeys() {
    QFETCH(int, id);
    QFETCH(QString, keys);
    folio::CMainFrame frame;
    // The empty case becomes an empty list directly, without parsing an empty string.
    const QList<QKeySequence> expected =
        keys.isEmpty() ? QList<QKeySequence>() : QKeySequence::listFromString(keys);
    QCOMPARE(frame.action(id)->shortcuts(), expected);
  }

  void theEditKeysWorkInTheEditor_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    // The editor holds "ab", then "c" typed after it, with "b" selected;
    // "xyz" is on the clipboard.
    QTest::newRow("Ctrl+X cuts") << QKeySequence(Qt::CTRL | Qt::Key_X) << "ac"
                                 << "b";
    QTest::newRow("Shift+Delete cuts") << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << "ac"
                                       << "b";
    QTest::newRow("Ctrl+C copies") << QKeySequence(Qt::CTRL | Qt::Key_C) << "abc"
                                   << "b";
    QTest::newRow("Ctrl+Insert copies") << QKeySequence(Qt::CTRL | Qt::Key_Insert) << "abc"
                                        << "b";
    QTest::newRow("Ctrl+V pastes") << QKeySequence(Qt::CTRL | Qt::Key_V) << "axyzc"
                                   << "xyz";
    QTest::newRow("Shift+Insert pastes") << QKeySequence(Qt::SHIFT | Qt::Key_Insert) << "axyzc"
                                         << "xyz";
    QTest::newRow("Ctrl+Z undoes") << QKeySequence(Qt::CTRL | Qt::Key_Z) << "ab"
                                   << "xyz";
    QTest::newRow("Alt+Backspace undoes") << QKeySequence(Qt::ALT | Qt::Key_Backspace) << "ab"
                                          << "xyz";
  }
  void theEditKeysWorkInTheEditor() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    folio::CMainFrame frame;
    frame.show();
    // Window shortcuts fire only in the active window, so keys are pressed only after the frame is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    frame.view()->setFocus();
    frame.view()->setPlainText(QStringLiteral("ab"));
    frame.view()->moveCursor(QTextCursor::End);
    // The "c" is typed rather than set, so that there is one edit for the undo rows to take back.
    folio::test::typeText(frame.view(), QStringLiteral("c"));
    QTextCursor cursor = frame.view()->textCursor();
    // Anchor at 1 and position at 2 select just "b".
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    frame.view()->setTextCursor(cursor);
    // The clipboard is set last, so copy and cut can be seen to overwrite it and paste has a known
    // text.
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    QTest::keySequence(frame.view(), key);
    QCOMPARE(frame.view()->toPlainText(), text);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
  }

  void theToolbarHoldsItsButtonsInOrder() {
    folio::CMainFrame frame;
    // The toolbar carries as its object name the number of the 工具栏 item in the 视图 menu.
    auto* toolBar = frame.findChild<QToolBar*>(QStringLiteral("59392"));
    QVERIFY(toolBar);
    // Ids only, since button texts are not part of the check.
    QCOMPARE(itemTexts(toolBar->actions(), false),
             (QStringList{"57600", "57601", "57603", "-", "32772", "-", "57635", "57634", "57637",
                          "-", "57607", "57664"}));
    for (QAction* action : toolBar->actions()) {
      // The button's text in the failure message names the one without an icon.
      if (!action->isSeparator()) QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
    }
  }

  void promptsSplitIntoStatusTextAndTooltip_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("new") << 57600 << "创建新文档"
                         << "新建";
    QTest::newRow("make book") << 32772 << "制作图片书籍"
                               << "制作书籍";
    QTest::newRow("paste") << 57637 << "插入剪贴板内容"
                           << "粘贴";
    QTest::newRow("about") << 57664 << "显示程序信息、版本号和版权"
                           << "关于";
    QTest::newRow("exit") << 57665 << "退出应用程序；提示保存文档"
                          << "退出";
  }
  void promptsSplitIntoStatusTextAndTooltip() {
    QFETCH(int, id);
    QFETCH(QString, statusTip);
    QFETCH(QString, toolTip);
    folio::CMainFrame frame;
    // The status tip is the long prompt for the status bar and the tooltip the short name, both
    // taken from one prompt for each command.
    QCOMPARE(frame.action(id)->statusTip(), statusTip);
    QCOMPARE(frame.action(id)->toolTip(), toolTip);
  }

  void theStatusBarShowsReadyOrTheHighlightedPrompt() {
    folio::CMainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The pane named "0" holds the idle text 就绪.
    auto* ready = frame.statusBar()->findChild<QLabel*>(QStringLiteral("0"));
    QVERIFY(ready);
    QCOMPARE(ready->text(), QStringLiteral("就绪"));
    QVERIFY(ready->isVisible());
    // showStatusText puts the command's status tip up as a temporary message, which hides the 就绪
    // pane until the message is cleared.
    frame.action(folio::kIdFileSave)->showStatusText(&frame);
    QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("保存活动文档"));
    QVERIFY(!ready->isVisible());
    frame.statusBar()->clearMessage();
    QVERIFY(ready->isVisible());
    // Only the presence of the three other numbered panes is checked, not their text.
    for (const char* pane : {"59137", "59138", "59139"}) {
      QVERIFY(frame.statusBar()->findChild<QLabel*>(QString::fromLatin1(pane)));
    }
  }

  void theWindowAndItsBarsCarryTheirNumbers() {
    folio::CMainFrame frame;
    // These object names are the numbers the other tests use to find the window and its bars.
    QCOMPARE(frame.objectName(), QStringLiteral("128"));
    QVERIFY(frame.findChild<QToolBar*>(QStringLiteral("59392")));
    QCOMPARE(frame.statusBar()->objectName(), QStringLiteral("59393"));
  }

  void theViewMenuTogglesTheBars() {
    folio::CMainFrame frame;
    frame.show();
    // A bar reports visible only once its window is shown, so the frame is shown and exposed
    // before the toggles are checked.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto* toolBar = frame.findChild<QToolBar*>(QStringLiteral("59392"));
    // Both bars go through the same round trip: each starts checked and visible, one trigger hides
    // it and clears the check, and a second brings both back.
    for (const auto& [id, bar] :
         {std::pair<int, QWidget*>{folio::kIdViewToolbar, toolBar},
          std::pair<int, QWidget*>{folio::kIdViewStatusBar, frame.statusBar()}}) {
      QAction* item = frame.action(id);
      QVERIFY(item->isChecked());
      QVERIFY(bar->isVisible());
      item->trigger();
      QVERIFY(!item->isChecked());
      QVERIFY(!bar->isVisible());
      item->trigger();
      QVERIFY(item->isChecked());
      QVERIFY(bar->isVisible());
    }
  }

  void theCaptionShowsTheDocumentsTitle() {
    folio::CMainFrame frame;
    // The caption is "title - program name", with "Untitled" as the title of a new document.
    QCOMPARE(frame.windowTitle(), QStringLiteral("Untitled - Folio生成器"));
    // A run's progress goes into the document's title.
    frame.document()->setTitle(QStringLiteral("正在整理文本:3 / 10 ."));
    // A new title reaches the caption at once, with no other call.
    QCOMPARE(frame.windowTitle(), QStringLiteral("正在整理文本:3 / 10 . - Folio生成器"));
  }

  void droppedFilesAreOpenedInTurn() {
    QTemporaryDir dir;
    folio::test::writeFile(dir.filePath("one.fol"), "one");
    folio::test::writeFile(dir.filePath("two.fol"), "two");
    folio::CMainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Editing marks the document modified, so opening a dropped file first asks whether to save
    // it.
    folio::test::editText(frame.view(), QStringLiteral("changed"));
    // Every message box is answered 否 and its text recorded.
    MessageRecorder messages(QMessageBox::No);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath("one.fol")),
                  QUrl::fromLocalFile(dir.filePath("two.fol"))});
    const QPoint centre = frame.view()->viewport()->rect().center();
    // The drop event is built here but sent only after the drag enter has been accepted, as a real
    // drag does.
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame.view()->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QCoreApplication::sendEvent(frame.view()->viewport(), &drop);
    // Only one prompt: after one.fol opens, the document is unchanged, so two.fol opens without
    // asking and the view ends with the last file.
    QCOMPARE(messages.texts, QStringList{QStringLiteral("Save changes to Untitled?")});
    QCOMPARE(frame.view()->toPlainText(), QStringLiteral("two"));
    QCOMPARE(frame.document()->title(), QStringLiteral("two.fol"));
  }

  void cancellingTheSavePromptStopsTheDrop() {
    QTemporaryDir dir;
    folio::test::writeFile(dir.filePath("one.fol"), "one");
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("changed"));
    MessageRecorder messages(QMessageBox::Cancel);
    // openFiles is the path a drop takes, called here directly on a window that is never shown.
    frame.openFiles({dir.filePath("one.fol")});
    // Cancel at the save prompt stops the whole open, so the edited text stays.
    QCOMPARE(frame.view()->toPlainText(), QStringLiteral("changed"));
  }

  void closingAskedToSaveCanBeCancelled() {
    folio::CMainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    folio::test::editText(frame.view(), QStringLiteral("changed"));
    {
      // This recorder is destroyed at the end of the block, so the second one alone answers the
      // next close.
      MessageRecorder messages(QMessageBox::Cancel);
      // close() returns false when the save prompt is cancelled, and the window stays.
      QVERIFY(!frame.close());
      QCOMPARE(messages.texts.size(), 1);
    }
    MessageRecorder messages(QMessageBox::No);
    // 否 discards the changes, and the close goes through.
    QVERIFY(frame.close());
  }

  void linksAndHelpGoToTheDesktop() {
    folio::CMainFrame frame;
    UrlRecorder recorder;
    // The five commands are triggered in this order, and each should hand exactly one URL to the
    // desktop.
    for (const int id : {folio::kIdLinkRexue, folio::kIdLinkQidian, folio::kIdLinkTianying,
                         folio::kIdWebsite, folio::kIdHelp}) {
      frame.action(id)->trigger();
    }
    QCOMPARE(recorder.urls.size(), 5);
    // The first three are web addresses, so only their scheme is checked.
    for (int i = 0; i < 3; ++i) QVERIFY(recorder.urls[i].scheme().startsWith(u"http"));
    // The program has no web site: 网站 shows its README, here the source
    // tree's, as no installed one is beside the test.
    QCOMPARE(recorder.urls[3], QUrl::fromLocalFile(QDir::cleanPath(
                                   QStringLiteral(FOLIO_FIXTURES_DIR "/../../README.md"))));
    // Help opens Help.chm in the folder that WebLinks recorded as its start folder.
    QCOMPARE(recorder.urls[4],
             QUrl::fromLocalFile(QDir(frame.webLinks().startFolder()).filePath("Help.chm")));
  }

  void anInstalledProgramFindsItsReadmeBesideIt() {
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath("bin"));
    QVERIFY(QDir(prefix.path()).mkpath("share/doc/folio"));
    const QString installed = prefix.filePath("share/doc/folio/README.md");
    const QString source = QDir::cleanPath(QStringLiteral(FOLIO_FIXTURES_DIR "/../../README.md"));
    // With no README under share/doc/folio next to bin, the source tree's README is used; once one
    // is installed there, it is preferred.
    QCOMPARE(folio::readmePath(prefix.filePath("bin")), source);
    folio::test::writeFile(installed, "# Folio");
    QCOMPARE(folio::readmePath(prefix.filePath("bin")), installed);
  }

  void theHelpFileIsLookedForInTheStartFolder() {
    const QString before = QDir::currentPath();
    QTemporaryDir dir;
    // The current folder is changed only around the constructor: WebLinks records it when built,
    // and the later change back must not alter what it recorded.
    QDir::setCurrent(dir.path());
    folio::WebLinks links(nullptr);
    QDir::setCurrent(before);
    QCOMPARE(links.startFolder(), dir.path());
    UrlRecorder recorder;
    // openHelp joins Help.chm to the recorded folder, not to the current one.
    links.openHelp();
    QCOMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(dir.filePath("Help.chm"))});
  }

  void theAboutBoxClosesWithItsButton() {
    folio::CAboutDlg about;
    QCOMPARE(about.windowTitle(), QStringLiteral("关于 Folio生成器"));
    QVERIFY(about.isModal());
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("Folio生成器 Version 4.0")));
    // The OK button is found by the object name "1".
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("1"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("确定"));
    // exec() blocks in its own event loop, so the click is queued to run once that loop starts.
    QTimer::singleShot(0, ok, &QPushButton::click);
    // The button closes the dialog as accepted.
    QCOMPARE(about.exec(), int(QDialog::Accepted));
  }
};

// Builds main with the temporary XDG folders and the one application object.
FOLIO_GUI_TEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
