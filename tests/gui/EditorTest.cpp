// The editor view: its text limit, the display lines it gives a run, and the
// commands whose enabled state follows the editor.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>

#include "app/BackgroundLines.h"
#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/EditorText.h"
#include "engine/encoding/Cp936Codec.h"
#include "gui/GuiTestFiles.h"
#include "gui/GuiTestMain.h"
#include "qtcommon/Cp936Text.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"

using folio::test::bytes;
using folio::test::Hex;

namespace {

// The lines the editor itself shows, block by block, from its own layout.
QStringList shownLines(const QPlainTextEdit& editor) {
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

QStringList sourceLines(const folio::LineSource& source) {
  QStringList lines;
  for (int i = 0; i < source.LineCount(); ++i) {
    const std::u16string line = folio::Cp936ToUtf16(source.Line(i));
    lines << QString(reinterpret_cast<const QChar*>(line.data()), qsizetype(line.size()));
  }
  return lines;
}

QByteArray gbk(const QString& text) {
  return QByteArray::fromStdString(folio::Utf8ToCp936(text.toStdString()));
}

// A novel's text of `units` UTF-16 units on one line, without a break: more
// than kLongLinePiece makes the editor hold it in pieces.
QString oneLine(qsizetype units) {
  const QString sentence = QStringLiteral("满纸荒唐言，一把辛酸泪！都云作者痴，谁解其中味？");
  return sentence.repeated(units / sentence.size() + 1).left(units);
}

// Where the cursor goes in a text of one line held in pieces: the start or
// the end of piece `block`, or the middle.
enum class Place { kStart, kMiddle, kEnd };

QTextCursor cursorIn(const QPlainTextEdit& editor, int block, Place place) {
  QTextCursor cursor(editor.document()->findBlockByNumber(block));
  if (place == Place::kMiddle)
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 7);
  if (place == Place::kEnd) cursor.movePosition(QTextCursor::EndOfBlock);
  return cursor;
}

// Where that cursor is in the text of one line: each block before it adds a
// join to the document's positions, and a join is nothing in the text.
qsizetype textPosition(const QTextCursor& cursor) {
  return cursor.position() - cursor.blockNumber();
}

}  // namespace

Q_DECLARE_METATYPE(Place)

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
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    document.setTextLimit(6);
    view.setPlainText(start);
    view.moveCursor(QTextCursor::End);
    folio::test::typeText(&view, typed);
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
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    document.setTextLimit(6);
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
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    document.setRawText(QByteArray("中"));  // UTF-8: three bytes
    document.setTextLimit(6);
    view.moveCursor(QTextCursor::End);
    folio::test::typeText(&view, QStringLiteral("文字"));
    QCOMPARE(view.toPlainText(), QStringLiteral("中文"));
  }

  // A line break that CR LF writes is four bytes in UTF-16, a character that
  // code page 936 lacks four in GB18030, and each file's mark counts too.
  void theLimitHoldsInEveryEncoding_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("UTF-16 with mark") << bytes(Hex("FF FE 2D 4E")) << qint64(8)
                                      << QStringLiteral("文字x") << QStringLiteral("中文字");
    QTest::newRow("UTF-16 line break") << bytes(Hex("FF FE 2D 4E")) << qint64(8)
                                       << QStringLiteral("\nx") << QStringLiteral("中\n");
    QTest::newRow("GB18030") << bytes(Hex("D6 D0 95 32 82 36")) << qint64(10)
                             << QStringLiteral("ཀ文") << QStringLiteral("中𠀀ཀ");
    QTest::newRow("Big5")
        << bytes(folio::test::ReadFixture("hongloumeng-opening.big5.txt").substr(0, 42))
        << qint64(44) << QStringLiteral("文x")
        << QStringLiteral("第一回　甄士隱夢幻識通靈　賈雨村風塵懷閨秀文");
  }
  void theLimitHoldsInEveryEncoding() {
    QFETCH(QByteArray, file);
    QFETCH(qint64, limit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    document.setRawText(file);
    document.setTextLimit(limit);
    view.moveCursor(QTextCursor::End);
    folio::test::typeText(&view, typed);
    QCOMPARE(view.toPlainText(), kept);
    QVERIFY(document.rawText().size() <= limit);
  }

  void theLineSourceGivesTheLinesAsShown_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 120;
    QTest::newRow("wide") << 600;
  }
  void theLineSourceGivesTheLinesAsShown() {
    QFETCH(int, width);
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    view.resize(width, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QString paragraph = QStringLiteral("满纸荒唐言，一把辛酸泪！都云作者痴，谁解其中味？ ");
    view.setPlainText(paragraph.repeated(6) +
                      QStringLiteral("\n\nshort line\nwords that wrap at spaces ") +
                      QStringLiteral("more ").repeated(20));
    const auto source = view.makeLineSource();
    QCOMPARE(sourceLines(*source), shownLines(view));
    QVERIFY(source->LineCount() > 4);
  }

  // A novel's lines are laid out on several threads and read from the
  // document as the run asks for them, in order or not: still the lines
  // shown, each paragraph's end where the editor's line ends.
  void aLongTextsLinesAreThoseShownReadInAnyOrder() {
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QStringList paragraphs{
        QStringLiteral("满纸荒唐言，一把辛酸泪！都云作者痴，谁解其中味？").repeated(3), QString(),
        QStringLiteral("short line"),
        QStringLiteral("words that wrap at spaces ") + QStringLiteral("more ").repeated(12),
        QStringLiteral("第一回　甄士隐梦幻识通灵")};
    QStringList text;
    for (int i = 0; i < 10000; ++i) text << paragraphs[i % paragraphs.size()];
    view.setPlainText(text.join(QLatin1Char('\n')));
    const auto source = view.makeLineSource();
    const QStringList lines = sourceLines(*source);
    QCOMPARE(lines, shownLines(view));
    QStringList backwards;
    for (int i = source->LineCount() - 1; i >= 0; --i) {
      const std::u16string line = folio::Cp936ToUtf16(source->Line(i));
      backwards.prepend(
          QString(reinterpret_cast<const QChar*>(line.data()), qsizetype(line.size())));
    }
    QCOMPARE(backwards, lines);
    int ends = 0;
    for (int i = 0; i < source->LineCount(); ++i) ends += source->EndsParagraph(i) ? 1 : 0;
    QCOMPARE(ends, view.document()->blockCount());
    QVERIFY(!source->firstGap());
  }

  // The lines laid out in the background while the wizard is open are the
  // lines a run would lay out then; once the window is resized they are
  // none, and the run lays them out afresh.
  void linesLaidOutInTheBackgroundAreTakenOnlyWhileTheyHold() {
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QStringList text;
    for (int i = 0; i < 6000; ++i) {
      text << QStringLiteral("满纸荒唐言，一把辛酸泪！都云作者痴，谁解其中味？ words wrap")
                  .left(i % 40);
    }
    view.setPlainText(text.join(QLatin1Char('\n')));
    {
      folio::BackgroundLines background(view);
      const auto taken = background.take();
      QVERIFY(taken);
      QCOMPARE(sourceLines(*taken), sourceLines(*view.makeLineSource()));
      for (int i = 0; i < taken->LineCount(); i += 97) {
        QCOMPARE(taken->EndsParagraph(i), view.makeLineSource()->EndsParagraph(i));
      }
    }
    {
      folio::BackgroundLines background(view);
      view.resize(200, 300);
      QApplication::processEvents();
      QVERIFY(!background.take());
    }
    // Given up unread, as when the wizard is cancelled.
    { folio::BackgroundLines background(view); }
  }

  // Paragraphs kept in a book are the editor's lines, not the lines it
  // wraps them into, nor the pieces it holds a long line in.
  void onlyTheLastShownLineOfAnEditorsLineEndsAParagraph() {
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    view.resize(200, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QString wrapped =
        QStringLiteral("满纸荒唐言，一把辛酸泪！都云作者痴，谁解其中味？").repeated(3);
    document.setRawText(gbk(QStringLiteral("第一回\r\n") + wrapped + QStringLiteral("\r\n\r\n") +
                            oneLine(folio::kLongLinePiece * 3 / 2) + QStringLiteral("\r\nend")));
    QVERIFY(view.document()->blockCount() > 5);
    const auto source = view.makeLineSource();
    const QStringList lines = sourceLines(*source);
    QStringList ends;
    for (int i = 0; i < source->LineCount(); ++i) {
      if (source->EndsParagraph(i)) ends << lines[i];
    }
    QCOMPARE(ends, (QStringList{QStringLiteral("第一回"), lines[lines.indexOf(QString()) - 1],
                                QString(), lines[lines.size() - 2], QStringLiteral("end")}));
    QVERIFY2(lines.indexOf(QString()) > 2, "the paragraph is wrapped");
  }

  void aNarrowerEditorGivesMoreLines() {
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    view.setPlainText(QStringLiteral("甄士隐梦幻识通灵，贾雨村风尘怀闺秀。").repeated(10));
    view.resize(600, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int wide = view.makeLineSource()->LineCount();
    view.resize(200, 200);
    QTRY_VERIFY(view.makeLineSource()->LineCount() > wide);
  }

  void theLineSourceGivesCodePage936Bytes() {
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    document.setRawText(folio::test::bytes(Hex("BA EC 0D 0A 41 FF 00 42 0D 0A")));
    const auto source = view.makeLineSource();
    QCOMPARE(source->LineCount(), 3);
    QCOMPARE(source->Line(0), Hex("BA EC"));
    // The stray byte is drawn as "?", as folio-make draws it; NUL stays.
    QCOMPARE(source->Line(1), Hex("41 3F 00 42"));
    QCOMPARE(source->Line(2), std::string());
  }

  // A line of a million characters would be one block that Qt lays out for
  // seconds, and one of tens of millions no line at all: the run would make
  // an empty book. Held in pieces it is shown, read whole by a run and saved
  // with the same bytes.
  void aLongLineIsHeldInPiecesThatGiveItBackWhole_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray line = gbk(oneLine(folio::kLongLinePiece * 5 / 2));
    QTest::newRow("one line") << line;
    QTest::newRow("between short lines")
        << gbk(QStringLiteral("第一回\r\n")) + line + "\r\n\r\nend";
    QTest::newRow("ASCII without spaces")
        << QByteArray(folio::kLongLinePiece * 2 + 5, 'a') + "\n" + line;
    QTest::newRow("UTF-8 with characters beyond 16 bits")
        << QStringLiteral("𠀀字").repeated(folio::kLongLinePiece).toUtf8();
  }
  void aLongLineIsHeldInPiecesThatGiveItBackWhole() {
    QFETCH(QByteArray, file);
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    view.resize(400, 300);
    view.show();
    document.setRawText(file);
    QVERIFY(view.document()->blockCount() >= 3);
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
      QVERIFY(block.length() <= folio::kLongLinePiece + 1);
      QVERIFY(block.text().isEmpty() || !block.text().front().isLowSurrogate());
    }
    const auto source = view.makeLineSource();
    const QStringList shown = shownLines(view);
    QCOMPARE(source->LineCount(), shown.size());
    for (int i = 0; i < source->LineCount(); ++i) {
      QCOMPARE(source->Line(i), folio::toLineBytes(shown[i]));
    }
    QVERIFY(!source->firstGap());
    QCOMPARE(document.rawText(), file);
  }

  void theRunReadsEveryCharacterOfALongLineInOrder() {
    const QString line = oneLine(folio::kLongLinePiece * 7 / 2);
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    view.resize(500, 300);
    view.show();
    document.setRawText(gbk(line));
    const auto source = view.makeLineSource();
    QCOMPARE(sourceLines(*source).join(QString()), line);
    QVERIFY(source->LineCount() > 100);
  }

  // Typing where two pieces join changes the text as it would an unbroken
  // line: no break appears unless one is typed, and none is lost.
  void editingWherePiecesJoin_data() {
    QTest::addColumn<int>("block");
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("key");
    QTest::addColumn<qsizetype>("removedBefore");
    QTest::addColumn<qsizetype>("removedAfter");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("Enter inside a piece")
        << 1 << Place::kMiddle << int(Qt::Key_Return) << qsizetype(0) << qsizetype(0) << "\r\n";
    QTest::newRow("Enter at a piece's start")
        << 1 << Place::kStart << int(Qt::Key_Return) << qsizetype(0) << qsizetype(0) << "\r\n";
    QTest::newRow("Enter at a piece's end")
        << 0 << Place::kEnd << int(Qt::Key_Enter) << qsizetype(0) << qsizetype(0) << "\r\n";
    QTest::newRow("Backspace at a piece's start")
        << 1 << Place::kStart << int(Qt::Key_Backspace) << qsizetype(1) << qsizetype(0) << "";
    QTest::newRow("Delete at a piece's end")
        << 0 << Place::kEnd << int(Qt::Key_Delete) << qsizetype(0) << qsizetype(1) << "";
    QTest::newRow("typing at a piece's start")
        << 1 << Place::kStart << int(Qt::Key_X) << qsizetype(0) << qsizetype(0) << "x";
  }
  void editingWherePiecesJoin() {
    QFETCH(int, block);
    QFETCH(Place, place);
    QFETCH(int, key);
    QFETCH(qsizetype, removedBefore);
    QFETCH(qsizetype, removedAfter);
    QFETCH(QString, inserted);
    const QString line = oneLine(folio::kLongLinePiece * 5 / 2);
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    document.setRawText(gbk(line));
    view.setTextCursor(cursorIn(view, block, place));
    const qsizetype at = textPosition(view.textCursor());
    QTest::keyClick(&view, Qt::Key(key));
    QString expected = line;
    expected.replace(at - removedBefore, removedBefore + removedAfter, inserted);
    QCOMPARE(document.rawText(), gbk(expected));

    view.undo();
    QCOMPARE(document.rawText(), gbk(line));
    view.redo();
    QCOMPARE(document.rawText(), gbk(expected));
  }

  void cutCopyAndPasteAcrossPiecesAddNoBreak() {
    const QString line = oneLine(folio::kLongLinePiece * 5 / 2);
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    document.setRawText(gbk(line));
    QTextCursor selection = cursorIn(view, 0, Place::kEnd);
    selection.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor, 3);
    const qsizetype from = textPosition(selection);
    selection.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 2);
    selection.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 4);
    const qsizetype to = textPosition(selection);
    view.setTextCursor(selection);
    view.cut();
    const QString cut = line.mid(from, to - from);
    QCOMPARE(QApplication::clipboard()->text(), cut);
    QCOMPARE(document.rawText(), gbk(line.left(from) + line.mid(to)));

    view.moveCursor(QTextCursor::Start);
    view.paste();
    QCOMPARE(document.rawText(), gbk(cut + line.left(from) + line.mid(to)));
    view.undo();
    view.undo();
    QCOMPARE(document.rawText(), gbk(line));
  }

  void aPastedLongLineIsHeldInPieces() {
    const QString line = oneLine(folio::kLongLinePiece * 3);
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    document.setRawText(QByteArray("ab\r\ncd"));
    view.moveCursor(QTextCursor::Start);
    view.moveCursor(QTextCursor::NextCharacter);
    QApplication::clipboard()->setText(line + QStringLiteral("\n") + line);
    view.paste();
    QVERIFY(view.document()->blockCount() >= 7);
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
      QVERIFY(block.length() <= folio::kLongLinePiece + 2);
    }
    QCOMPARE(document.rawText(), gbk(QStringLiteral("a") + line + QStringLiteral("\r\n") + line +
                                     QStringLiteral("b\r\ncd")));
  }

  // A long file is read in slices that end after a line feed; what stands
  // about the places where they end reads as the whole file does: a lone
  // lead byte before the feed, a character across the slice's size, a
  // slice with no feed for long.
  void aLongFileReadsAsOneWhole_data() {
    QTest::addColumn<QByteArray>("around");
    QTest::addColumn<qsizetype>("at");
    constexpr qsizetype kMiB = qsizetype(1) << 20;
    QTest::newRow("lead byte before a feed") << bytes(Hex("81 0A BA EC 0A")) << kMiB - 2;
    QTest::newRow("character across the slice") << bytes(Hex("BA EC BA EC 0A")) << kMiB - 1;
    QTest::newRow("feed after the slice") << bytes(Hex("BA EC 41 0A")) << kMiB + 7;
    QTest::newRow("feed as its last byte") << bytes(Hex("0A 0A")) << kMiB - 1;
  }
  void aLongFileReadsAsOneWhole() {
    QFETCH(QByteArray, around);
    QFETCH(qsizetype, at);
    QByteArray file = gbk(oneLine(3 << 20));
    file.replace(at, around.size(), around);
    const std::u16string whole = folio::Cp936ToUtf16(file.toStdString());
    QCOMPARE(folio::fromCp936(file.toStdString()),
             QString(reinterpret_cast<const QChar*>(whole.data()), qsizetype(whole.size())));
  }

  void anEmptyEditorIsOneEmptyLine() {
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    const auto source = view.makeLineSource();
    QCOMPARE(source->LineCount(), 1);
    QCOMPARE(source->Line(0), std::string());
  }

  void editCommandsFollowTheEditor() {
    folio::CMainFrame frame;
    QAction* undo = frame.action(folio::kIdEditUndo);
    QAction* cut = frame.action(folio::kIdEditCut);
    QAction* copy = frame.action(folio::kIdEditCopy);
    QAction* paste = frame.action(folio::kIdEditPaste);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!cut->isEnabled());
    QVERIFY(!copy->isEnabled());

    folio::test::editText(frame.view(), QStringLiteral("some text"));
    QVERIFY(undo->isEnabled());
    frame.view()->selectAll();
    QVERIFY(cut->isEnabled());
    QVERIFY(copy->isEnabled());
    frame.view()->moveCursor(QTextCursor::End);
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
    QVERIFY(frame.view()->document()->isEmpty());
  }

  void f6AndShiftF6DoNothing() {
    folio::CMainFrame frame;
    QVERIFY(!frame.action(folio::kIdNextPane)->isEnabled());
    QCOMPARE(frame.action(folio::kIdNextPane)->shortcut(), QKeySequence(Qt::Key_F6));
    QVERIFY(!frame.action(folio::kIdPrevPane)->isEnabled());
    QCOMPARE(frame.action(folio::kIdPrevPane)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F6));
  }
};

FOLIO_GUI_TEST_MAIN(EditorTest)
#include "EditorTest.moc"
