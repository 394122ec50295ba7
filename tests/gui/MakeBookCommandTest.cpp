// The make-book command through its real dialogs: which values reach the
// settings on each way through the wizard, and a whole run from the window.
#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/EditorText.h"
#include "app/MakeBookCommand.h"
#include "engine/layout/PageLayout.h"
#include "engine/run/FileSystem.h"
#include "engine/run/MakeBook.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/Cp936Codec.h"
#include "engine/text/TextLineSource.h"
#include "gui/GuiTestFiles.h"
#include "gui/GuiTestMain.h"
#include "gui/ModalScript.h"
#include "wizard/MakeBookWizard.h"

using folio::BookSettings;
using folio::test::Click;
using folio::test::MessageRecorder;
using folio::test::ModalScript;
using folio::test::SetText;

namespace {

std::string Gbk(const QString& text) { return folio::Utf8ToCp936(text.toStdString()); }

// Settings as an earlier run left them, so that a test sees what changed.
BookSettings EarlierRun() {
  BookSettings settings = folio::DefaultBookSettings();
  settings.bookFolder = "earlier";
  settings.rules = {{"k", "t"}};
  settings.imageWidth = 999;
  return settings;
}

// Step 1 with its path in `root`, then 下一步.
ModalScript::Action NextFromStep1(const QString& root, const QString& name = QStringLiteral("书")) {
  return [root, name](QWidget* step) {
    SetText(step, 1000, name);
    SetText(step, 1001, root);
    Click(step, 1004);
  };
}

ModalScript::Action AddRuleAndGoOn(const QString& text) {
  return [text](QWidget* step) {
    SetText(step, 1000, text);
    Click(step, 1005);
    Click(step, 1008);
  };
}

ModalScript::Action Press(int id) {
  return [id](QWidget* step) { Click(step, id); };
}

QStringList FilesUnder(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next().mid(root.size() + 1);
  files.sort();
  return files;
}

}  // namespace

class MakeBookCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void cancelInStepOneLeavesTheSettingsAlone() {
    BookSettings settings = EarlierRun();
    ModalScript script{Press(1005)};
    QVERIFY(!folio::RunMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.Left(), 0);
    QCOMPARE(settings.bookFolder, std::string("earlier"));
    QCOMPARE(settings.imageWidth, 999);
  }

  void backToStepOneThenCancelKeepsTheFirstFolder() {
    QTemporaryDir root;
    BookSettings settings = EarlierRun();
    ModalScript script{NextFromStep1(root.path()), Press(1007), Press(1005)};
    QVERIFY(!folio::RunMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.Left(), 0);
    QCOMPARE(settings.bookFolder, Gbk(root.path() + QStringLiteral("/书")));
    QCOMPARE(settings.rules.size(), std::size_t(1));
    QCOMPARE(settings.rules[0].Text(), std::string("t"));
  }

  void backFromStepThreeCopiesTheRulesAgainAndKeepsStepThree() {
    QTemporaryDir root;
    BookSettings settings = EarlierRun();
    ModalScript script{NextFromStep1(root.path()), AddRuleAndGoOn(QStringLiteral("甲")),
                       [](QWidget* step) {
                         SetText(step, 1000, QStringLiteral("300"));
                         Click(step, 1007);
                       },
                       AddRuleAndGoOn(QStringLiteral("乙")),
                       [](QWidget* step) {
                         QCOMPARE(folio::test::Text(step, 1000), QStringLiteral("300"));
                         Click(step, 1008);
                       }};
    QVERIFY(folio::RunMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.Left(), 0);
    QCOMPARE(settings.rules.size(), std::size_t(2));
    QCOMPARE(settings.rules[0].Text(), Gbk(QStringLiteral("甲")));
    QCOMPARE(settings.rules[1].Text(), Gbk(QStringLiteral("乙")));
    QCOMPARE(settings.imageWidth, 300);
    QCOMPARE(settings.imageHeight, 224);
  }

  void passingStepOneAgainMakesTheNewFolder() {
    QTemporaryDir root;
    BookSettings settings = EarlierRun();
    ModalScript script{
        NextFromStep1(root.path(), QStringLiteral("旧")), Press(1008), Press(1007), Press(1007),
        NextFromStep1(root.path(), QStringLiteral("新")), Press(1008), Press(1009)};
    QVERIFY(!folio::RunMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.Left(), 0);
    QCOMPARE(settings.bookFolder, Gbk(root.path() + QStringLiteral("/新")));
    QVERIFY(QFileInfo(root.path() + QStringLiteral("/旧")).isDir());
    QVERIFY(QFileInfo(root.path() + QStringLiteral("/新")).isDir());
    QCOMPARE(settings.rules.size(), std::size_t(0));  // copied from step 2 on the way
    QCOMPARE(settings.imageWidth, 999);
  }

  void aRefusedWidthHoldsStepThreeUntilCancel() {
    QTemporaryDir root;
    BookSettings settings = EarlierRun();
    MessageRecorder messages;
    ModalScript script{NextFromStep1(root.path()), Press(1008), [](QWidget* step) {
                         SetText(step, 1000, QStringLiteral("19"));
                         Click(step, 1008);
                         Click(step, 1007);
                         QVERIFY(step->isVisible());
                         Click(step, 1009);
                       }};
    QVERIFY(!folio::RunMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.Left(), 0);
    QCOMPARE(messages.texts, QStringList(2, "Please enter an integer between 20 and 2000."));
    QCOMPARE(settings.imageWidth, 999);
  }

  void escapeAndCloseMeanCancelAndEnterPassesNoStep() {
    QTemporaryDir root;
    BookSettings settings = EarlierRun();
    MessageRecorder messages;
    // Step 3 was once left with 上一步; Esc later must not count as that.
    ModalScript script{[&](QWidget* step) {
                         SetText(step, 1001, root.path());
                         folio::test::ById(step, 1000)->setFocus();
                         QTest::keyClick(folio::test::ById(step, 1000), Qt::Key_Return);
                         QVERIFY(step->isVisible());
                         Click(step, 1004);
                       },
                       Press(1008), Press(1007), Press(1008),
                       [](QWidget* step) {
                         SetText(step, 1000, QStringLiteral("19"));
                         folio::test::ById(step, 1000)->setFocus();
                         QTest::keyClick(folio::test::ById(step, 1000), Qt::Key_Enter);
                         QVERIFY(step->isVisible());
                         QTest::keyClick(step, Qt::Key_Escape);
                       }};
    QVERIFY(!folio::RunMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.Left(), 0);
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(settings.imageWidth, 999);

    ModalScript closing{[](QWidget* step) { step->close(); }};
    QVERIFY(!folio::RunMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(closing.Left(), 0);
  }

  void aSecondCommandStartsFromTheDefaults() {
    QTemporaryDir root;
    BookSettings settings = EarlierRun();
    {
      ModalScript script{
          NextFromStep1(root.path()), Press(1008), [](QWidget* step) {
            SetText(step, 1000, QStringLiteral("300"));
            qobject_cast<QCheckBox*>(folio::test::ById(step, 1013))->setChecked(false);
            Click(step, 1008);
          }};
      QVERIFY(folio::RunMakeBookWizard(nullptr, settings, nullptr));
    }
    QCOMPARE(settings.imageWidth, 300);
    QVERIFY(!settings.showPageNumbers);
    {
      ModalScript script{NextFromStep1(root.path()), Press(1008), Press(1008)};
      QVERIFY(folio::RunMakeBookWizard(nullptr, settings, nullptr));
    }
    QCOMPARE(settings.imageWidth, 176);
    QVERIFY(settings.showPageNumbers);
  }

  void theWindowMakesTheBookAndKeepsTheLastTitle() {
    QTemporaryDir root;
    folio::CMainFrame frame;
    frame.resize(600, 400);
    frame.show();
    // Lines of one row each, for two full pages and a last one.
    const folio::PageLayout layout = *folio::ComputePageLayout(folio::DefaultBookSettings());
    const QString row(layout.cellsPerRow, u'字');
    QStringList rows;
    while (rows.size() * layout.rowBytes <= 2 * layout.pageBytes) rows << row;
    folio::test::EditText(frame.View(), rows.join(u'\n'));
    frame.Document()->SetModifiedFlag(false);
    const QString text = frame.View()->toPlainText();
    MessageRecorder messages;
    QStringList titles;
    bool closedWhileRunning = true;
    connect(frame.Document(), &folio::CFolioDoc::TitleChanged, [&](const QString& title) {
      // While the run works the window takes no input: typing and closing
      // reach nothing.
      if (titles.isEmpty()) {
        QTest::keyClicks(frame.View(), "typed");
        closedWhileRunning = frame.close();
      }
      titles << title;
    });
    ModalScript script{NextFromStep1(root.path()), Press(1008), Press(1008)};
    frame.Action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.Left(), 0);

    QCOMPARE(FilesUnder(root.path() + QStringLiteral("/书")),
             (QStringList{"1/000001.Jpg", "1/000002.Jpg", "1/000003.Jpg"}));
    QCOMPARE(messages.texts, QStringList{"制作完毕"});
    QCOMPARE(frame.Document()->Title(), QStringLiteral("完成！共生成 2 张图片书籍!"));
    QVERIFY(!titles.isEmpty());
    QVERIFY(!closedWhileRunning);
    QVERIFY(frame.isVisible());
    QVERIFY(frame.windowTitle().startsWith(QStringLiteral("完成！共生成 2 张图片书籍!")));
    QVERIFY(!frame.Document()->IsModified());
    QCOMPARE(frame.View()->toPlainText(), text);
    QCOMPARE(frame.makeBookCommand().settings().imageWidth, 176);
  }

  // The status bar's pane says 就绪 only when no run works.
  void theStatusBarSaysABookIsBeingMadeUntilTheRunEnds() {
    QTemporaryDir root;
    folio::CMainFrame frame;
    frame.show();
    auto* pane = frame.statusBar()->findChild<QLabel*>(QStringLiteral("0"));
    QVERIFY(pane);
    folio::test::EditText(frame.View(), QStringLiteral("甲乙"));
    QStringList whileRunning;
    connect(frame.Document(), &folio::CFolioDoc::TitleChanged,
            [&](const QString&) { whileRunning << pane->text(); });
    QStringList atTheMessage;
    folio::SetMessageHookForTests([&](const QString&) {
      atTheMessage << pane->text();
      return QMessageBox::Ok;
    });
    ModalScript script{NextFromStep1(root.path()), Press(1008), [&](QWidget* step) {
                         QCOMPARE(pane->text(), QStringLiteral("就绪"));
                         Click(step, 1008);
                       }};
    frame.Action(folio::kIdMakeBook)->trigger();
    folio::SetMessageHookForTests({});
    QCOMPARE(script.Left(), 0);
    QVERIFY(!whileRunning.isEmpty());
    QCOMPARE(whileRunning, QStringList(whileRunning.size(), QStringLiteral("正在制作书籍…")));
    QCOMPARE(atTheMessage, QStringList{QStringLiteral("就绪")});
    QCOMPARE(pane->text(), QStringLiteral("就绪"));
  }

  // A novel of one line without breaks is held by the editor in pieces; the
  // run reads all of it and makes the pages that the command line makes of
  // the file.
  void theWindowMakesTheWholeBookOfALongLine() {
    QTemporaryDir root;
    folio::CMainFrame frame;
    frame.resize(600, 400);
    frame.show();
    const QString sentence = QStringLiteral("满纸荒唐言，一把辛酸泪！都云作者痴，谁解其中味？");
    const std::string novel =
        Gbk(sentence.repeated(folio::kLongLinePiece * 3 / 2 / sentence.size()));
    frame.Document()->SetRawText(QByteArray::fromStdString(novel));
    QVERIFY(frame.View()->document()->blockCount() > 1);
    MessageRecorder messages;
    ModalScript script{NextFromStep1(root.path()), Press(1008), Press(1008)};
    frame.Action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.Left(), 0);
    QCOMPARE(messages.texts, QStringList{"制作完毕"});

    BookSettings settings = frame.makeBookCommand().settings();
    settings.bookFolder = Gbk(root.path() + QStringLiteral("/命令行"));
    QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/命令行")));
    QVERIFY(folio::MakeBook(folio::TextLineSource(novel), settings,
                            folio::MakeFont(settings.fontSpec, settings.fontFile), {}, {}));
    const QStringList pages = FilesUnder(root.path() + QStringLiteral("/命令行"));
    const folio::PageLayout layout = *folio::ComputePageLayout(settings);
    QCOMPARE(pages.size(), qsizetype(novel.size()) / layout.pageBytes + 1);
    QCOMPARE(FilesUnder(root.path() + QStringLiteral("/书")), pages);
    for (const QString& page : pages) {
      QCOMPARE(folio::test::ReadFile(root.path() + QStringLiteral("/书/") + page),
               folio::test::ReadFile(root.path() + QStringLiteral("/命令行/") + page));
    }
  }

  // The window's run takes the book folder as folio-make's does: while
  // another run is making a book there, it is refused in words and writes
  // nothing.
  void aFolderAnotherRunIsMakingIsRefused() {
    QTemporaryDir root;
    folio::CMainFrame frame;
    folio::test::EditText(frame.View(), QStringLiteral("甲乙"));
    MessageRecorder messages;
    std::optional<folio::Result<folio::FolderLock>> otherRun;
    ModalScript script{NextFromStep1(root.path()), Press(1008), [&](QWidget* step) {
                         otherRun.emplace(folio::LocalFileSystem().LockFolder(
                             Gbk(root.path() + QStringLiteral("/书"))));
                         QVERIFY(*otherRun);
                         Click(step, 1008);
                       }};
    frame.Action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.Left(), 0);
    QCOMPARE(messages.texts,
             QStringList{QStringLiteral("另一次制作正在书籍文件夹“") + root.path() +
                         QStringLiteral("/书”里写入图片，两本书不能在同一个文件夹里同时制作。"
                                        "请等那次制作结束，或换一个书籍文件夹。")});
    QCOMPARE(FilesUnder(root.path() + QStringLiteral("/书")), QStringList());
  }

  void pagesThatCannotBeStoredAreCountedInTheLastMessage() {
    QTemporaryDir root;
    folio::CMainFrame frame;
    folio::test::EditText(frame.View(), QStringLiteral("甲乙"));
    MessageRecorder messages;
    ModalScript script{NextFromStep1(root.path()), Press(1008), [&](QWidget* step) {
                         // A file where the first sub-folder is to be made.
                         folio::test::WriteFile(root.path() + QStringLiteral("/书/1"), "x");
                         Click(step, 1008);
                       }};
    frame.Action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.Left(), 0);
    // The sub-folder as the user writes it, though the run joins it with "//".
    QCOMPARE(messages.texts,
             QStringList{QStringLiteral("制作完毕\n\n共 1 张图片，其中 1 张没能保存。第一张是第 1 "
                                        "页：无法创建文件夹“") +
                         root.path() + QStringLiteral("/书/1”：已有同名的文件或文件夹")});
  }
};

FOLIO_GUI_TEST_MAIN(MakeBookCommandTest)
#include "MakeBookCommandTest.moc"
