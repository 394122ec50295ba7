// The editor view: its text limit, the display lines it gives a run, and the
// commands whose enabled state follows the editor.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>

#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "engine/Cp936Codec.h"
#include "gui/GuiTestFiles.h"
#include "gui/GuiTestMain.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"

using folio::test::Bytes;
using folio::test::Hex;

namespace {

// The lines the editor itself shows, block by block, from its own layout.
QStringList ShownLines(const QPlainTextEdit& editor) {
  QStringList lines;
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(editor.document()->documentLayout());
  for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
    layout->ensureBlockLayout(block);
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
      const QTextLine line = block.layout()->lineAt(i);
      lines << block.text().mid(line.textStart(), line.textLength());
    }
  }
  return lines;
}

QStringList SourceLines(const folio::LineSource& source) {
  QStringList lines;
  for (int i = 0; i < source.LineCount(); ++i) {
    const std::u16string line = folio::Cp936ToUtf16(source.Line(i));
    lines << QString(reinterpret_cast<const QChar*>(line.data()), qsizetype(line.size()));
  }
  return lines;
}

}  // namespace

class EditorTest : public QObject {
  Q_OBJECT

 private slots:
  void typingStopsAtTheTextLimit_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Limit 6 bytes in code page 936: a Chinese character takes two.
    QTest::newRow("ASCII") << "abcd"
                           << "xyz"
                           << "abcdxy";
    QTest::newRow("Chinese") << "abcd"
                             << "中文"
                             << "abcd中";
    QTest::newRow("a line end is two bytes") << "abcd"
                                             << "\nx"
                                             << "abcd\n";
    QTest::newRow("a character without room is refused") << "abcde"
                                                         << "中x"
                                                         << "abcdex";
  }
  void typingStopsAtTheTextLimit() {
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    folio::CFolioView view;
    view.SetTextLimit(6);
    view.setPlainText(start);
    view.moveCursor(QTextCursor::End);
    folio::test::TypeText(&view, typed);
    QCOMPARE(view.toPlainText(), kept);
  }

  void pastingTakesWhatFits_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::newRow("all fits") << "ab"
                              << "cd"
                              << "abcd";
    QTest::newRow("cut at the limit") << "ab"
                                      << "中文字"
                                      << "ab中文";
    QTest::newRow("a replaced selection makes room") << "[abcdef]"
                                                     << "中文字"
                                                     << "中文字";
    QTest::newRow("full") << "abcdef"
                          << "x"
                          << "abcdef";
  }
  void pastingTakesWhatFits() {
    QFETCH(QString, start);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    folio::CFolioView view;
    view.SetTextLimit(6);
    const bool selectAll = start.startsWith(u'[');
    view.setPlainText(selectAll ? start.mid(1, start.size() - 2) : start);
    if (selectAll) {
      view.selectAll();
    } else {
      view.moveCursor(QTextCursor::End);
    }
    QApplication::clipboard()->setText(pasted);
    view.paste();
    QCOMPARE(view.toPlainText(), kept);
  }

  void theLimitCountsBytesInTheDocumentsEncoding() {
    folio::CFolioView view;
    view.SetRawText(QByteArray("中"));  // UTF-8: three bytes
    view.SetTextLimit(6);
    view.moveCursor(QTextCursor::End);
    folio::test::TypeText(&view, QStringLiteral("文字"));
    QCOMPARE(view.toPlainText(), QStringLiteral("中文"));
  }

  // A line break that CR LF writes is four bytes in UTF-16, a character that
  // code page 936 lacks four in GB18030, and each file's mark counts too.
  void theLimitHoldsInEveryEncoding_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("UTF-16 with mark") << Bytes(Hex("FF FE 2D 4E")) << qint64(8)
                                      << QStringLiteral("文字x") << QStringLiteral("中文字");
    QTest::newRow("UTF-16 line break") << Bytes(Hex("FF FE 2D 4E")) << qint64(8)
                                       << QStringLiteral("\nx") << QStringLiteral("中\n");
    QTest::newRow("GB18030") << Bytes(Hex("D6 D0 95 32 82 36")) << qint64(10)
                             << QStringLiteral("ཀ文") << QStringLiteral("中𠀀ཀ");
    QTest::newRow("Big5")
        << Bytes(folio::test::ReadFixture("hongloumeng-opening.big5.txt").substr(0, 42))
        << qint64(44) << QStringLiteral("文x")
        << QStringLiteral("第一回　甄士隱夢幻識通靈　賈雨村風塵懷閨秀文");
  }
  void theLimitHoldsInEveryEncoding() {
    QFETCH(QByteArray, file);
    QFETCH(qint64, limit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    folio::CFolioView view;
    view.SetRawText(file);
    view.SetTextLimit(limit);
    view.moveCursor(QTextCursor::End);
    folio::test::TypeText(&view, typed);
    QCOMPARE(view.toPlainText(), kept);
    QVERIFY(view.RawText().size() <= limit);
  }

  void theLineSourceGivesTheLinesAsShown_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 120;
    QTest::newRow("wide") << 600;
  }
  void theLineSourceGivesTheLinesAsShown() {
    QFETCH(int, width);
    folio::CFolioView view;
    view.resize(width, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QString paragraph = QStringLiteral("满纸荒唐言，一把辛酸泪！都云作者痴，谁解其中味？ ");
    view.setPlainText(paragraph.repeated(6) +
                      QStringLiteral("\n\nshort line\nwords that wrap at spaces ") +
                      QStringLiteral("more ").repeated(20));
    const auto source = view.MakeLineSource();
    QCOMPARE(SourceLines(*source), ShownLines(view));
    QVERIFY(source->LineCount() > 4);
  }

  void aNarrowerEditorGivesMoreLines() {
    folio::CFolioView view;
    view.setPlainText(QStringLiteral("甄士隐梦幻识通灵，贾雨村风尘怀闺秀。").repeated(10));
    view.resize(600, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int wide = view.MakeLineSource()->LineCount();
    view.resize(200, 200);
    QTRY_VERIFY(view.MakeLineSource()->LineCount() > wide);
  }

  void theLineSourceGivesCodePage936Bytes() {
    folio::CFolioView view;
    view.SetRawText(folio::test::Bytes(Hex("BA EC 0D 0A 41 FF 00 42 0D 0A")));
    const auto source = view.MakeLineSource();
    QCOMPARE(source->LineCount(), 3);
    QCOMPARE(source->Line(0), Hex("BA EC"));
    QCOMPARE(source->Line(1), Hex("41 FF 00 42"));
    QCOMPARE(source->Line(2), std::string());
  }

  void anEmptyEditorIsOneEmptyLine() {
    folio::CFolioView view;
    const auto source = view.MakeLineSource();
    QCOMPARE(source->LineCount(), 1);
    QCOMPARE(source->Line(0), std::string());
  }

  void editCommandsFollowTheEditor() {
    folio::CMainFrame frame;
    QAction* undo = frame.Action(folio::kIdEditUndo);
    QAction* cut = frame.Action(folio::kIdEditCut);
    QAction* copy = frame.Action(folio::kIdEditCopy);
    QAction* paste = frame.Action(folio::kIdEditPaste);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!cut->isEnabled());
    QVERIFY(!copy->isEnabled());

    folio::test::EditText(frame.View(), QStringLiteral("some text"));
    QVERIFY(undo->isEnabled());
    frame.View()->selectAll();
    QVERIFY(cut->isEnabled());
    QVERIFY(copy->isEnabled());
    frame.View()->moveCursor(QTextCursor::End);
    QVERIFY(!copy->isEnabled());

    QApplication::clipboard()->clear();
    QVERIFY(!paste->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("x"));
    QVERIFY(paste->isEnabled());
    auto* image = new QMimeData;
    image->setImageData(QImage(2, 2, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(image);
    QVERIFY(!paste->isEnabled());

    undo->trigger();
    QVERIFY(frame.View()->document()->isEmpty());
  }

  void f6AndShiftF6DoNothing() {
    folio::CMainFrame frame;
    QVERIFY(!frame.Action(folio::kIdNextPane)->isEnabled());
    QCOMPARE(frame.Action(folio::kIdNextPane)->shortcut(), QKeySequence(Qt::Key_F6));
    QVERIFY(!frame.Action(folio::kIdPrevPane)->isEnabled());
    QCOMPARE(frame.Action(folio::kIdPrevPane)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F6));
  }
};

FOLIO_GUI_TEST_MAIN(EditorTest)
#include "EditorTest.moc"
