// The make-book command through its real dialogs: which values reach the
// settings on each way through the wizard, and a whole run from the window.
#include <unistd.h>

#include <QCheckBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <tuple>

#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/EditorText.h"
#include "app/MakeBookCommand.h"
#include "engine/disk/FileSystem.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/layout/PageLayout.h"
#include "engine/run/MakeBook.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/TextLineSource.h"
#include "gui/GuiTestFiles.h"
#include "gui/GuiTestMain.h"
#include "gui/ModalScript.h"
#include "support/DamagedFonts.h"
#include "support/Fixtures.h"
#include "wizard/MakeBookWizard.h"

using folio::BookSettings;
using folio::test::click;
using folio::test::MessageRecorder;
using folio::test::ModalScript;
using folio::test::setText;

namespace {

// Rule texts in BookSettings hold CP936 bytes, so expected texts are converted the same way before
// comparing.
std::string gbk(const QString& text) { return folio::Utf8ToCp936(text.toStdString()); }

// Settings as an earlier run left them, so that a test sees what changed.
BookSettings earlierRun() {
  // The folder, the rules and the width are set to values no wizard would produce, so a test can
  // tell which of them the wizard kept and which it replaced.
  BookSettings settings = folio::DefaultBookSettings();
  settings.bookFolder = "earlier";
  settings.rules = {{"k", "t"}};
  settings.imageWidth = 999;
  return settings;
}

// Step 1 with its path in `root`, then 下一步.
ModalScript::Action nextFromStep1(const QString& root, const QString& name = QStringLiteral("书")) {
  // root and name are copied into the action, since it runs later, when step 1 appears.
  return [root, name](QWidget* step) {
    // Field 1000 takes the book's name and 1001 the folder under which a folder of that name is
    // made; 1004 is 下一步.
    setText(step, 1000, name);
    setText(step, 1001, root);
    click(step, 1004);
  };
}

ModalScript::Action addRuleAndGoOn(const QString& text) {
  // In step 2, 1005 adds the typed rule and 1008 goes on; the same numbers mean other buttons in
  // other steps, as in step 1 where 1005 cancels.
  return [text](QWidget* step) {
    setText(step, 1000, text);
    click(step, 1005);
    click(step, 1008);
  };
}

ModalScript::Action press(int id) {
  // Clicks one button of whatever step or dialog the script hands it.
  return [id](QWidget* step) { click(step, id); };
}

QStringList filesUnder(const QString& root) {
  QStringList files;
  // Hidden files are included, so a leftover hidden file in the book folder would show in the
  // list.
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next().mid(root.size() + 1);
  // Sorted, so that it can be compared with the sorted list from pageNames.
  files.sort();
  return files;
}

// A text of one-row lines for `pages` full pages and a last one.
QString rowsForPages(int pages) {
  const folio::PageLayout layout = *folio::ComputePageLayout(folio::DefaultBookSettings());
  // A row of cellsPerRow characters fills one row exactly, so each line takes one row.
  const QString row(layout.cellsPerRow, u'字');
  QStringList rows;
  while (rows.size() * layout.rowBytes <= pages * layout.pageBytes) rows << row;
  return rows.join(u'\n');
}

// The default book's page files, in order, for its first `count` pages.
QStringList pageNames(qsizetype count) {
  QStringList names;
  for (qsizetype page = 1; page <= count; ++page) {
    // Page p goes to folder (p - 1) / 200 + 1 with its number padded to six digits: page 200 is
    // "1/000200.Jpg" and page 201 "2/000201.Jpg".
    names << QStringLiteral("%1/%2.Jpg").arg((page - 1) / 200 + 1).arg(page, 6, 10, QChar(u'0'));
  }
  // Sorted like filesUnder, so the two lists compare alike, including a folder "10" that sorts
  // before "2".
  names.sort();
  return names;
}

// Whether every file is a whole picture.
bool allDecode(const QString& root, const QStringList& files) {
  return std::all_of(files.begin(), files.end(),
                     [&root](const QString& file) { return !QImage(root + u'/' + file).isNull(); });
}

// What the program writes on its standard error while this lives.
class StandardErrorCapture {
 public:
  // dup keeps a descriptor to the real standard error so that it can be put back.
  StandardErrorCapture() : saved_(dup(STDERR_FILENO)) {
    file_.open();
    // Flushing first sends output already buffered to the real stream, not into the capture.
    std::fflush(stderr);
    // From here on, descriptor 2 writes into the temporary file.
    dup2(file_.handle(), STDERR_FILENO);
  }
  ~StandardErrorCapture() { restore(); }
  QString text() {
    // Restoring flushes and ends the capture before reading, so the text is complete.
    restore();
    // Reads from the start of the file, whatever position the writes left.
    file_.seek(0);
    return QString::fromLocal8Bit(file_.readAll());
  }

 private:
  void restore() {
    // saved_ below zero marks the capture as already ended, so the destructor after text() does
    // nothing.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  QTemporaryFile file_;
  // Descriptor of the real standard error while capturing, -1 once restored.
  int saved_;
};

}  // namespace

class MakeBookCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void cancelInStepOneLeavesTheSettingsAlone() {
    BookSettings settings = earlierRun();
    // The script hands each modal dialog that opens to its next action, in order, and left()
    // counts the actions not yet used, so 0 shows that every one ran.
    ModalScript script{press(1005)};
    // Cancelling returns false, and nothing in the settings changes.
    QVERIFY(!folio::runMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.left(), 0);
    QCOMPARE(settings.bookFolder, std::string("earlier"));
    QCOMPARE(settings.imageWidth, 999);
  }

  void backToStepOneThenCancelKeepsTheFirstFolder() {
    QTemporaryDir root;
    BookSettings settings = earlierRun();
    // Step 1 is passed, step 2 left with 上一步 (1007), and step 1 then cancelled.
    ModalScript script{nextFromStep1(root.path()), press(1007), press(1005)};
    QVERIFY(!folio::runMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.left(), 0);
    // Passing step 1 already stored the new folder, and the later cancel does not take it back.
    QCOMPARE(settings.bookFolder, (root.path() + QStringLiteral("/书")).toStdString());
    // Leaving step 2 backwards does not copy its rules, so the earlier run's one rule remains.
    QCOMPARE(settings.rules.size(), std::size_t(1));
    QCOMPARE(settings.rules[0].Text(), std::string("t"));
  }

  void backFromStepThreeCopiesTheRulesAgainAndKeepsStepThree() {
    QTemporaryDir root;
    BookSettings settings = earlierRun();
    // Rule 甲 is added, the width set to 300, step 3 left with 上一步, 乙 added, and the last action
    // checks that step 3 still shows 300.
    ModalScript script{nextFromStep1(root.path()), addRuleAndGoOn(QStringLiteral("甲")),
                       [](QWidget* step) {
                         setText(step, 1000, QStringLiteral("300"));
                         click(step, 1007);
                       },
                       addRuleAndGoOn(QStringLiteral("乙")),
                       [](QWidget* step) {
                         QCOMPARE(folio::test::text(step, 1000), QStringLiteral("300"));
                         click(step, 1008);
                       }};
    QVERIFY(folio::runMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.left(), 0);
    // Both rules count, so leaving step 3 backwards kept step 2's list, and passing step 2 again
    // copied it over the earlier run's rule.
    QCOMPARE(settings.rules.size(), std::size_t(2));
    QCOMPARE(settings.rules[0].Text(), gbk(QStringLiteral("甲")));
    QCOMPARE(settings.rules[1].Text(), gbk(QStringLiteral("乙")));
    QCOMPARE(settings.imageWidth, 300);
    // Only the width was typed; the height is step 3's own value of 224.
    QCOMPARE(settings.imageHeight, 224);
  }

  void passingStepOneAgainMakesTheNewFolder() {
    QTemporaryDir root;
    BookSettings settings = earlierRun();
    // The path goes forward to step 3 with 旧, back to step 1, then forward with 新 and cancels in
    // step 3 with 1009.
    ModalScript script{
        nextFromStep1(root.path(), QStringLiteral("旧")), press(1008), press(1007), press(1007),
        nextFromStep1(root.path(), QStringLiteral("新")), press(1008), press(1009)};
    QVERIFY(!folio::runMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.left(), 0);
    QCOMPARE(settings.bookFolder, (root.path() + QStringLiteral("/新")).toStdString());
    // Each time step 1 is passed its folder is made, so the 旧 folder stays after the name changes.
    QVERIFY(QFileInfo(root.path() + QStringLiteral("/旧")).isDir());
    QVERIFY(QFileInfo(root.path() + QStringLiteral("/新")).isDir());
    QCOMPARE(settings.rules.size(), std::size_t(0));  // copied from step 2 on the way
    // Step 3 was cancelled, so the width is not copied.
    QCOMPARE(settings.imageWidth, 999);
  }

  void aRefusedWidthHoldsStepThreeUntilCancel() {
    QTemporaryDir root;
    BookSettings settings = earlierRun();
    MessageRecorder messages;
    // 19 is refused both by 下一步 and by 上一步, the step stays open, and 1009 then cancels it.
    ModalScript script{nextFromStep1(root.path()), press(1008), [](QWidget* step) {
                         setText(step, 1000, QStringLiteral("19"));
                         click(step, 1008);
                         click(step, 1007);
                         QVERIFY(step->isVisible());
                         click(step, 1009);
                       }};
    QVERIFY(!folio::runMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.left(), 0);
    // One message for each refused button, with the accepted range 20 to 2000.
    QCOMPARE(messages.texts, QStringList(2, "Please enter an integer between 20 and 2000."));
    QCOMPARE(settings.imageWidth, 999);
  }

  void escapeAndCloseMeanCancelAndEnterPassesNoStep() {
    QTemporaryDir root;
    BookSettings settings = earlierRun();
    MessageRecorder messages;
    // Step 3 was once left with 上一步; Esc later must not count as that.
    ModalScript script{[&](QWidget* step) {
                         // Only the folder is typed; the name field keeps what step 1 puts there.
                         setText(step, 1001, root.path());
                         folio::test::byId(step, 1000)->setFocus();
                         // Return in the name field must not pass the step; the step stays visible
                         // until 下一步 is clicked.
                         QTest::keyClick(folio::test::byId(step, 1000), Qt::Key_Return);
                         QVERIFY(step->isVisible());
                         click(step, 1004);
                       },
                       press(1008), press(1007), press(1008),
                       [](QWidget* step) {
                         setText(step, 1000, QStringLiteral("19"));
                         folio::test::byId(step, 1000)->setFocus();
                         // Enter in the width field neither passes the step nor checks the width,
                         // as the empty message list shows.
                         QTest::keyClick(folio::test::byId(step, 1000), Qt::Key_Enter);
                         QVERIFY(step->isVisible());
                         // Escape cancels step 3, though it was last left with 上一步.
                         QTest::keyClick(step, Qt::Key_Escape);
                       }};
    QVERIFY(!folio::runMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(script.left(), 0);
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(settings.imageWidth, 999);

    // Closing the first step's window counts as a cancel as well.
    ModalScript closing{[](QWidget* step) { step->close(); }};
    QVERIFY(!folio::runMakeBookWizard(nullptr, settings, nullptr));
    QCOMPARE(closing.left(), 0);
  }

  void aSecondCommandStartsFromTheDefaults() {
    QTemporaryDir root;
    BookSettings settings = earlierRun();
    {
      ModalScript script{
          nextFromStep1(root.path()), press(1008), [](QWidget* step) {
            setText(step, 1000, QStringLiteral("300"));
            // Check box 1013 is the page-number switch, turned off for this run.
            qobject_cast<QCheckBox*>(folio::test::byId(step, 1013))->setChecked(false);
            click(step, 1008);
          }};
      QVERIFY(folio::runMakeBookWizard(nullptr, settings, nullptr));
    }
    QCOMPARE(settings.imageWidth, 300);
    QVERIFY(!settings.showPageNumbers);
    {
      // Step 3 is passed unchanged this time.
      ModalScript script{nextFromStep1(root.path()), press(1008), press(1008)};
      QVERIFY(folio::runMakeBookWizard(nullptr, settings, nullptr));
    }
    // The width and the page numbers come back to their defaults, so step 3 starts from the
    // defaults, not from the settings the first command stored.
    QCOMPARE(settings.imageWidth, 176);
    QVERIFY(settings.showPageNumbers);
  }

  // The five values a device fills reach the run, a field changed after it
  // included; the next wizard starts again from the defaults.
  void aDeviceChosenInStepThreeReachesTheRun() {
    QTemporaryDir root;
    BookSettings settings = earlierRun();
    const auto picture = [&settings] {
      return std::make_tuple(settings.imageWidth, settings.imageHeight, settings.fontSpec.lfHeight,
                             settings.textOffsetX, settings.textOffsetY);
    };
    {
      ModalScript script{nextFromStep1(root.path()), press(1008), [](QWidget* step) {
                           // Choosing a device in 1020 fills the five values together; field 1012
                           // is changed after the choice, and the result shows that edit reaching
                           // the run.
                           folio::test::choose(step, 1020, QStringLiteral("手机 320×480"));
                           setText(step, 1012, QStringLiteral("0"));
                           click(step, 1008);
                         }};
      QVERIFY(folio::runMakeBookWizard(nullptr, settings, nullptr));
      QCOMPARE(script.left(), 0);
    }
    QCOMPARE(picture(), std::make_tuple(320, 480, -18, 7, 0));
    {
      ModalScript script{nextFromStep1(root.path()), press(1008), [](QWidget* step) {
                           // The next wizard shows the default device again, whatever the first
                           // one chose.
                           QCOMPARE(folio::test::text(step, 1020), QStringLiteral("默认 176×224"));
                           click(step, 1008);
                         }};
      QVERIFY(folio::runMakeBookWizard(nullptr, settings, nullptr));
      QCOMPARE(script.left(), 0);
    }
    // The default device's five values.
    QCOMPARE(picture(), std::make_tuple(176, 224, -12, 3, 3));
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
    folio::test::editText(frame.view(), rows.join(u'\n'));
    // The document counts as unchanged before the run, so the check at the end shows the run did
    // not mark it.
    frame.document()->setModifiedFlag(false);
    const QString text = frame.view()->toPlainText();
    MessageRecorder messages;
    QStringList titles;
    bool closedWhileRunning = true;
    // The first title change happens while the run works, so the checks in it run inside the run.
    connect(frame.document(), &folio::CFolioDoc::titleChanged, [&](const QString& title) {
      // While the run works the window takes no input: typing reaches
      // nothing, and closing asks first (see below).
      if (titles.isEmpty()) {
        QTest::keyClicks(frame.view(), "typed");
        // Closing during the run asks the stop question; with the default recorder the window
        // refuses the close, stays open, and the run goes on.
        closedWhileRunning = frame.close();
      }
      titles << title;
    });
    ModalScript script{nextFromStep1(root.path()), press(1008), press(1008)};
    frame.action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.left(), 0);

    // Three pages, all in the first sub-folder.
    QCOMPARE(filesUnder(root.path() + QStringLiteral("/书")),
             (QStringList{"1/000001.Jpg", "1/000002.Jpg", "1/000003.Jpg"}));
    // The stop question asked by the close, then the end message.
    QCOMPARE(messages.texts,
             (QStringList{QStringLiteral("正在制作书籍。要停止制作并关闭窗口吗？\n\n已做好的图片"
                                         "保留在书籍文件夹里。"),
                          "制作完毕"}));
    QCOMPARE(frame.document()->title(), QStringLiteral("完成！共生成 2 张图片书籍!"));
    QVERIFY(!titles.isEmpty());
    QVERIFY(!closedWhileRunning);
    QVERIFY(frame.isVisible());
    QVERIFY(frame.windowTitle().startsWith(QStringLiteral("完成！共生成 2 张图片书籍!")));
    QVERIFY(!frame.document()->isModified());
    // The text typed during the run did not reach the editor.
    QCOMPARE(frame.view()->toPlainText(), text);
    // The command keeps the settings of its last run, the default width here.
    QCOMPARE(frame.makeBookCommand().settings().imageWidth, 176);
  }

  // A run stopped from the window ends as Ctrl-C ends folio-make's: the
  // pages in hand are finished, nothing partial or hidden stays, and the
  // message counts the pages. A stop signal ends the program after it, its
  // message on standard error.
  void aStoppedRunLeavesWholePagesAndCountsThem_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("停止 button") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("SIGTERM") << "signal";
  }
  void aStoppedRunLeavesWholePagesAndCountsThem() {
    QFETCH(QString, way);
    QTemporaryDir root;
    folio::CMainFrame frame;
    frame.resize(600, 400);
    frame.show();
    // A book this long is still being made when the first progress title arrives.
    constexpr int kPages = 2000;
    folio::test::editText(frame.view(), rowsForPages(kPages));
    frame.document()->setModifiedFlag(false);
    MessageRecorder messages;
    QSignalSpy quit(&frame.makeBookCommand(), &folio::MakeBookCommand::quitRequested);
    bool asked = false;
    bool buttonShown = false;
    connect(frame.document(), &folio::CFolioDoc::titleChanged, [&](const QString& title) {
      // Only the first progress title acts, so the stop happens once.
      if (asked || !title.startsWith(QStringLiteral("已经生成图片"))) return;
      asked = true;
      // The stop button, named "32790" in the status bar, exists only while a run works, as the
      // last check shows.
      auto* stop = frame.statusBar()->findChild<QPushButton*>(QStringLiteral("32790"));
      buttonShown = stop && stop->isVisible() && stop->text() == QStringLiteral("停止");
      if (way == "button") QTest::mouseClick(stop, Qt::LeftButton);
      if (way == "escape") QTest::keyClick(frame.view(), Qt::Key_Escape);
      // With SIGTERM the run stops, writes its message to standard error instead of a box, and
      // asks the program to quit.
      if (way == "signal") std::raise(SIGTERM);
    });
    // The capture starts before the run and is ended by text() as soon as the command returns.
    StandardErrorCapture err;
    ModalScript script{nextFromStep1(root.path()), press(1008), press(1008)};
    frame.action(folio::kIdMakeBook)->trigger();
    const QString errors = err.text();
    QCOMPARE(script.left(), 0);
    QVERIFY(asked);
    QVERIFY(buttonShown);

    const QString book = root.path() + QStringLiteral("/书");
    const QStringList files = filesUnder(book);
    // Some pages were made, but fewer than the whole book.
    QVERIFY2(!files.isEmpty() && files.size() < kPages, qPrintable(QString::number(files.size())));
    // The files are exactly pages 1 to n with no gap, and allDecode then shows that none of them
    // is partial.
    QCOMPARE(files, pageNames(files.size()));
    QVERIFY(allDecode(book, files));
    const QString told =
        QStringLiteral("已停止：写出 %1 张图片，放在“%2”。").arg(files.size()).arg(book);
    if (way == "signal") {
      QCOMPARE(messages.texts, QStringList());
      QCOMPARE(errors, QStringLiteral("folio: ") + told + u'\n');
      QCOMPARE(quit.size(), 1);
      // The quit code is 128 plus the signal's number.
      QCOMPARE(quit[0][0].toInt(), 128 + SIGTERM);
    } else {
      QCOMPARE(messages.texts, QStringList{told});
      // A stop from the window ends the run but not the program.
      QCOMPARE(quit.size(), 0);
    }
    QVERIFY(!frame.statusBar()->findChild<QPushButton*>(QStringLiteral("32790")));
  }

  // The close box during a run asks; 是 stops the run and closes the
  // window, 否 lets the run make the whole book and keeps it open.
  void theCloseBoxDuringARunAsksToStopAndClose_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("是") << true;
    QTest::newRow("否") << false;
  }
  void theCloseBoxDuringARunAsksToStopAndClose() {
    QFETCH(bool, stop);
    QTemporaryDir root;
    // The window is made on the heap and kept from deleting itself on close, so it can still be
    // checked after a close that succeeds; it is deleted at the end.
    auto* frame = new folio::CMainFrame;
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->resize(600, 400);
    frame->show();
    constexpr int kPages = 600;
    folio::test::editText(frame->view(), rowsForPages(kPages));
    frame->document()->setModifiedFlag(false);
    // 是 or 否 answers the stop question.
    MessageRecorder messages(stop ? QMessageBox::Yes : QMessageBox::No);
    bool closedAtOnce = true;
    bool asked = false;
    connect(frame->document(), &folio::CFolioDoc::titleChanged, [&](const QString& title) {
      if (asked || !title.startsWith(QStringLiteral("已经生成图片"))) return;
      asked = true;
      // close() refuses at once either way; with 是 the window goes only after the run has stopped.
      closedAtOnce = frame->close();
    });
    StandardErrorCapture err;
    ModalScript script{nextFromStep1(root.path()), press(1008), press(1008)};
    frame->action(folio::kIdMakeBook)->trigger();
    const QString errors = err.text();
    QCOMPARE(script.left(), 0);
    QVERIFY(asked);
    QVERIFY(!closedAtOnce);
    const QString question = QStringLiteral(
        "正在制作书籍。要停止制作并关闭窗口吗？\n\n已做好的图片保留在书籍文件夹里。");
    const QString book = root.path() + QStringLiteral("/书");
    const QStringList files = filesUnder(book);
    if (stop) {
      QCOMPARE(messages.texts, QStringList{question});
      // QTRY_VERIFY keeps the event loop running until the delayed close has happened.
      QTRY_VERIFY(!frame->isVisible());
      QVERIFY(files.size() < kPages);
      // A stop by the close box reports on standard error; the only box is the question.
      QCOMPARE(errors, QStringLiteral("folio: 已停止：写出 %1 张图片，放在“%2”。\n")
                           .arg(files.size())
                           .arg(book));
    } else {
      QCOMPARE(messages.texts, (QStringList{question, QStringLiteral("制作完毕")}));
      // A short wait shows that no delayed close follows the answer 否.
      QTest::qWait(20);
      QVERIFY(frame->isVisible());
      // rowsForPages gives one page more than asked.
      QCOMPARE(files.size(), kPages + 1);
    }
    QCOMPARE(files, pageNames(files.size()));
    QVERIFY(allDecode(book, files));
    delete frame;
  }

  // Step 3 says how many pages the book will have, as the settings change;
  // the run then makes that many.
  void stepThreeCountsThePagesTheRunMakes_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("pageNumbers");
    QTest::addColumn<bool>("paragraphs");
    QTest::addColumn<bool>("chapterNewPage");
    QTest::addColumn<bool>("contents");
    QTest::newRow("defaults") << ""
                              << ""
                              << "" << true << false << false << false;
    QTest::newRow("phone") << ""
                           << "手机 320×480"
                           << "" << true << false << false << false;
    QTest::newRow("narrow, no page numbers") << ""
                                             << ""
                                             << "100" << false << false << false << false;
    QTest::newRow("paragraphs") << ""
                                << ""
                                << "" << true << true << false << false;
    QTest::newRow("paragraphs, phone") << ""
                                       << "手机 320×480"
                                       << "" << false << true << false << false;
    QTest::newRow("a deletion rule") << "甲"
                                     << ""
                                     << "" << true << false << false << false;
    QTest::newRow("a rule, paragraphs") << "甲"
                                        << ""
                                        << "300" << true << true << false << false;
    QTest::newRow("each chapter on a new page") << ""
                                                << ""
                                                << "" << true << false << true << false;
    QTest::newRow("contents, paragraphs, phone") << ""
                                                 << "手机 320×480"
                                                 << "" << true << true << false << true;
    QTest::newRow("both, a rule") << "甲"
                                  << ""
                                  << "" << true << false << true << true;
  }
  void stepThreeCountsThePagesTheRunMakes() {
    QFETCH(QString, rule);
    QFETCH(QString, device);
    QFETCH(QString, width);
    QFETCH(bool, pageNumbers);
    QFETCH(bool, paragraphs);
    QFETCH(bool, chapterNewPage);
    QFETCH(bool, contents);
    QTemporaryDir root;
    folio::CMainFrame frame;
    frame.resize(1200, 400);
    frame.show();
    QStringList lines;
    for (int i = 0; i < 400; ++i) {
      lines << QStringLiteral("第%1回").arg(i) + QStringLiteral("满纸荒唐言，").repeated(i % 4) +
                   (i % 3 == 0 ? QStringLiteral(" ab") : QString()) +
                   (i % 5 == 0 ? QStringLiteral("甲") : QString());
    }
    folio::test::editText(frame.view(), lines.join(u'\n'));
    frame.document()->setModifiedFlag(false);
    MessageRecorder messages;
    QString counted;
    ModalScript script{
        nextFromStep1(root.path()), rule.isEmpty() ? press(1008) : addRuleAndGoOn(rule),
        [&](QWidget* step) {
          // The device comes before the width, so a typed width is not overwritten by the device's
          // values.
          if (!device.isEmpty()) folio::test::choose(step, 1020, device);
          if (!width.isEmpty()) setText(step, 1000, width);
          folio::test::byId<QCheckBox>(step, 1013)->setChecked(pageNumbers);
          folio::test::byId<QCheckBox>(step, 1017)->setChecked(paragraphs);
          // 排版…: a dialog the script meets next, so opened once this
          // action has returned.
          QTimer::singleShot(0, step, [step] { click(step, 1040); });
        },
        [&](QWidget* typesetting) {
          folio::test::byId<QCheckBox>(typesetting, 1050)->setChecked(chapterNewPage);
          folio::test::byId<QCheckBox>(typesetting, 1051)->setChecked(contents);
          // 1046 closes the 排版 dialog and returns to step 3.
          click(typesetting, 1046);
        },
        [&](QWidget* step) {
          // The wait gives step 3 time to recount after the changes.
          QTest::qWait(100);
          // Label 1021 holds the estimated page count.
          counted = folio::test::byId<QLabel>(step, 1021)->text();
          click(step, 1008);
        }};
    frame.action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.left(), 0);
    QCOMPARE(messages.texts, QStringList{"制作完毕"});
    const qsizetype made = filesUnder(root.path() + QStringLiteral("/书")).size();
    QVERIFY(made > 1);
    // The count step 3 showed must equal the number of pages made.
    QCOMPARE(counted, QStringLiteral("约 %1 页").arg(made));
  }

  // The status bar's pane says 就绪 only when no run works.
  void theStatusBarSaysABookIsBeingMadeUntilTheRunEnds() {
    QTemporaryDir root;
    folio::CMainFrame frame;
    frame.show();
    auto* pane = frame.statusBar()->findChild<QLabel*>(QStringLiteral("0"));
    QVERIFY(pane);
    folio::test::editText(frame.view(), QStringLiteral("甲乙"));
    QStringList whileRunning;
    // Each title change happens during the run, so this records the pane's text while the book is
    // being made.
    connect(frame.document(), &folio::CFolioDoc::titleChanged,
            [&](const QString&) { whileRunning << pane->text(); });
    QStringList atTheMessage;
    // The hook takes the place of message boxes and records the pane at the moment of the run's
    // end message.
    folio::setMessageHookForTests([&](const QString&) {
      atTheMessage << pane->text();
      return QMessageBox::Ok;
    });
    ModalScript script{nextFromStep1(root.path()), press(1008), [&](QWidget* step) {
                         // Up to the last step the pane still says 就绪.
                         QCOMPARE(pane->text(), QStringLiteral("就绪"));
                         click(step, 1008);
                       }};
    frame.action(folio::kIdMakeBook)->trigger();
    // The hook is removed once the command has returned, so no later test sees it.
    folio::setMessageHookForTests({});
    QCOMPARE(script.left(), 0);
    QVERIFY(!whileRunning.isEmpty());
    QCOMPARE(whileRunning, QStringList(whileRunning.size(), QStringLiteral("正在制作书籍…")));
    // The pane is back to 就绪 before the end message appears.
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
    // The novel is about one and a half pieces long, so the editor must split it.
    const std::string novel =
        gbk(sentence.repeated(folio::kLongLinePiece * 3 / 2 / sentence.size()));
    // setRawText takes the CP936 bytes, as a file read from disk would be.
    frame.document()->setRawText(QByteArray::fromStdString(novel));
    // More than one block shows that the single line was split.
    QVERIFY(frame.view()->document()->blockCount() > 1);
    MessageRecorder messages;
    ModalScript script{nextFromStep1(root.path()), press(1008), press(1008)};
    frame.action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.left(), 0);
    QCOMPARE(messages.texts, QStringList{"制作完毕"});

    // The command-line run uses the same settings the window's run used, with only the folder
    // changed.
    BookSettings settings = frame.makeBookCommand().settings();
    settings.bookFolder = (root.path() + QStringLiteral("/命令行")).toStdString();
    QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/命令行")));
    QVERIFY(folio::MakeBook(folio::TextLineSource(novel), settings,
                            folio::MakeFont(settings.fontSpec, settings.fontFile), {}, {}));
    const QStringList pages = filesUnder(root.path() + QStringLiteral("/命令行"));
    const folio::PageLayout layout = *folio::ComputePageLayout(settings);
    // One page for each full page of bytes and one for the rest.
    QCOMPARE(pages.size(), qsizetype(novel.size()) / layout.pageBytes + 1);
    QCOMPARE(filesUnder(root.path() + QStringLiteral("/书")), pages);
    // Every page must be byte for byte the same as the command line's.
    for (const QString& page : pages) {
      QCOMPARE(folio::test::readFile(root.path() + QStringLiteral("/书/") + page),
               folio::test::readFile(root.path() + QStringLiteral("/命令行/") + page));
    }
  }

  // The window's run takes the book folder as folio-make's does: while
  // another run is making a book there, it is refused in words and writes
  // nothing.
  void aFolderAnotherRunIsMakingIsRefused() {
    QTemporaryDir root;
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("甲乙"));
    MessageRecorder messages;
    std::optional<folio::Result<folio::FolderLock>> otherRun;
    ModalScript script{nextFromStep1(root.path()), press(1008), [&](QWidget* step) {
                         // The lock is taken after step 1 has made the folder and before step 3
                         // starts the run; the optional keeps it held until the test ends.
                         otherRun.emplace(folio::LocalFileSystem().LockFolder(
                             (root.path() + QStringLiteral("/书")).toStdString()));
                         // The other run's lock must succeed, or the refusal would prove nothing.
                         QVERIFY(*otherRun);
                         click(step, 1008);
                       }};
    frame.action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.left(), 0);
    QCOMPARE(messages.texts,
             QStringList{QStringLiteral("另一次制作正在写入书籍文件夹“") + root.path() +
                         QStringLiteral("/书”（或它里面、外面的书籍文件夹），两本书不能同时写在"
                                        "同一处。请等那次制作结束，或换一个书籍文件夹。")});
    // The refused run writes nothing into the folder.
    QCOMPARE(filesUnder(root.path() + QStringLiteral("/书")), QStringList());
  }

  void pagesThatCannotBeStoredAreCountedInTheLastMessage() {
    QTemporaryDir root;
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("甲乙"));
    MessageRecorder messages;
    ModalScript script{nextFromStep1(root.path()), press(1008), [&](QWidget* step) {
                         // A file where the first sub-folder is to be made.
                         folio::test::writeFile(root.path() + QStringLiteral("/书/1"), "x");
                         click(step, 1008);
                       }};
    frame.action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.left(), 0);
    // The sub-folder as the user writes it, though the run joins it with "//".
    QCOMPARE(messages.texts,
             QStringList{QStringLiteral("制作完毕\n\n共 1 张图片，其中 1 张没能保存。第一张是第 1 "
                                        "页：无法创建文件夹“") +
                         root.path() + QStringLiteral("/书/1”：已有同名的文件或文件夹")});
  }

  // A book folder used before keeps the earlier book's later pages; the
  // last message says how many, so that they are not read as this book's.
  void oldPagesLeftInTheFolderAreCountedInTheLastMessage() {
    QTemporaryDir root;
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("甲乙"));
    MessageRecorder messages;
    ModalScript script{
        nextFromStep1(root.path()), press(1008), [&](QWidget* step) {
          // Pages 2 and 3 of an earlier book are left in the folder, for a book that now has only
          // page 1.
          QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/书/1")));
          QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/书/2")));
          folio::test::writeFile(root.path() + QStringLiteral("/书/1/000002.Jpg"), "old");
          folio::test::writeFile(root.path() + QStringLiteral("/书/2/000003.Jpg"), "old");
          click(step, 1008);
        }};
    frame.action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.left(), 0);
    QCOMPARE(messages.texts,
             QStringList{QStringLiteral("制作完毕\n\n注意：书籍文件夹里还有 2 个旧的图片文件，"
                                        "不属于这次生成的书籍（这本书到第 1 页为止）。")});
    // The old files stay on disk; only page 1 is written anew.
    QCOMPARE(filesUnder(root.path() + QStringLiteral("/书")),
             (QStringList{"1/000001.Jpg", "1/000002.Jpg", "2/000003.Jpg"}));
  }

  // A font file that holds a glyph damaged draws the book, that character
  // from another face; the last message says which, and where it is.
  void aGlyphTheFontFileHoldsDamagedIsToldInTheLastMessage() {
    const std::string original = folio::test::InstalledChineseFont("TrueType");
    // Without a TrueType Chinese font installed there is nothing to damage, so the test is
    // skipped.
    if (original.empty()) QSKIP("no TrueType Chinese font");
    QTemporaryDir root;
    const QString font = root.filePath(QStringLiteral("huai.ttc"));
    const std::string bytes = folio::test::ReadFile(original);
    folio::test::writeFile(
        font, QByteArray::fromStdString(folio::test::WithGlyphUnreadable(bytes, original, U'怀')));
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("怀念过往"));
    MessageRecorder messages;
    ModalScript script{nextFromStep1(root.path()), press(1008), [&](QWidget* step) {
                         // This inner script is made before 1016 is clicked, so it is waiting when
                         // the file dialog opens; it selects the damaged copy and accepts.
                         ModalScript chooser{[&font](QWidget* dialog) {
                           qobject_cast<QFileDialog*>(dialog)->selectFile(font);
                           qobject_cast<QDialog*>(dialog)->accept();
                         }};
                         click(step, 1016);
                         click(step, 1008);
                       }};
    frame.action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.left(), 0);
    // The book is still made, one page.
    QCOMPARE(filesUnder(root.path() + QStringLiteral("/书")), QStringList{"1/000001.Jpg"});
    // The message names the first damaged character and the font file it was read from.
    QCOMPARE(
        messages.texts,
        QStringList{QStringLiteral("制作完毕\n\n注意：有 1 个字的字形在字体文件里已经损坏，"
                                   "读不出来（第一个是“怀”，在“%1”里），这些字改用其他字体画出。")
                        .arg(font)});
  }

  // 打包成 CBZ 文件: the book is one archive in the book folder, and the
  // end message says where.
  void aOneFileBookIsMadeAndItsPlaceTold() {
    QTemporaryDir root;
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("甲乙"));
    MessageRecorder messages;
    ModalScript script{nextFromStep1(root.path()), press(1008), [&](QWidget* step) {
                         // The one-file option is found by object name, and the run writes the
                         // book as one archive.
                         step->findChild<QCheckBox*>(QStringLiteral("1018"))->setChecked(true);
                         click(step, 1008);
                       }};
    frame.action(folio::kIdMakeBook)->trigger();
    QCOMPARE(script.left(), 0);
    // The archive, named after the book, is the only file in the book folder.
    QCOMPARE(filesUnder(root.path() + QStringLiteral("/书")),
             QStringList{QStringLiteral("书.cbz")});
    QCOMPARE(messages.texts, QStringList{QStringLiteral("制作完毕\n\n整本书在“") + root.path() +
                                         QStringLiteral("/书/书.cbz”。")});
  }
};

// Builds main with the temporary XDG folders and the one application object.
FOLIO_GUI_TEST_MAIN(MakeBookCommandTest)
#include "MakeBookCommandTest.moc"
