// Printing the editor's text: to a PDF file, so the pages can be looked at,
// and the preview's count of pages shown side by side.
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CMainFrame.h"
#include "app/EditorPrinting.h"
#include "gui/GuiTestFiles.h"
#include "gui/GuiTestMain.h"

namespace {

// What readPdf recovers from a printed file: its page count and the characters its fonts can show.
struct PrintedPdf {
  int pages = 0;
  QSet<char16_t> characters;  // every character the PDF's fonts map to Unicode
};

// Reads what Qt's PDF writer leaves uncompressed: the page objects and the
// ToUnicode maps of the embedded fonts.
PrintedPdf readPdf(const QByteArray& pdf) {
  PrintedPdf printed;
  // The line end keeps the page-tree node, whose type is "/Pages", out of the count.
  printed.pages = int(pdf.count("/Type /Page\n"));
  // The lazy match keeps each bfrange block separate; the option lets it run across lines.
  static const QRegularExpression kRanges(QStringLiteral("beginbfrange\\n(.*?)endbfrange"),
                                          QRegularExpression::DotMatchesEverythingOption);
  // Only destination codes written as bracketed arrays are collected.
  static const QRegularExpression kArray(QStringLiteral("\\[([^\\]]*)\\]"));
  // Each code is four hex digits, one UTF-16 unit, enough for the CJK text printed here.
  static const QRegularExpression kCode(QStringLiteral("<([0-9A-F]{4})>"));
  // Latin-1 turns each byte into exactly one character, so binary streams in the file cannot break
  // the decoding.
  const QString text = QString::fromLatin1(pdf);
  for (const auto& ranges : kRanges.globalMatch(text)) {
    for (const auto& array : kArray.globalMatch(ranges.captured(1))) {
      for (const auto& code : kCode.globalMatch(array.captured(1))) {
        // For example, the code "6EE1" becomes the character U+6EE1.
        printed.characters.insert(char16_t(code.captured(1).toUShort(nullptr, 16)));
      }
    }
  }
  return printed;
}

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT

 private:
  // Shared by every test function; each print overwrites the same out.pdf, and the folder is
  // removed with the test object.
  QTemporaryDir dir_;

 private slots:
  // The page bounds are loose because the count depends on the font and paper size in use.
  void theTextIsPrintedOnAsManyPagesAsItNeeds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minPages");
    QTest::addColumn<int>("maxPages");
    QTest::newRow("one line") << QStringLiteral("满纸荒唐言") << 1 << 1;
    QTest::newRow("three hundred lines")
        << QStringLiteral("一把辛酸泪\n").repeated(300) + QStringLiteral("END") << 3 << 20;
    // 2000 repeats of twelve characters make 24000 characters without a line break, so only
    // wrapping can fill the pages.
    QTest::newRow("one long paragraph")
        << QStringLiteral("都云作者痴，谁解其中味？").repeated(2000) << 2 << 40;
  }
  void theTextIsPrintedOnAsManyPagesAsItNeeds() {
    QFETCH(QString, text);
    QFETCH(int, minPages);
    QFETCH(int, maxPages);
    folio::CMainFrame frame;
    frame.view()->setPlainText(text);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir_.filePath(QStringLiteral("out.pdf")));
    // printTo reports success as true.
    QVERIFY(frame.printing().printTo(printer));

    const PrintedPdf printed = readPdf(folio::test::readFile(printer.outputFileName()));
    QVERIFY2(printed.pages >= minPages && printed.pages <= maxPages,
             qPrintable(QString::number(printed.pages)));
    for (const QChar c : text) {
      // A missing character means its glyph never reached the PDF; a newline has no glyph, so it
      // is skipped.
      if (c != u'\n') QVERIFY2(printed.characters.contains(c.unicode()), qPrintable(QString(c)));
    }
  }

  void aPrinterThatFailsIsReported() {
    folio::CMainFrame frame;
    frame.view()->setPlainText(QStringLiteral("text"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the file cannot be written.
    printer.setOutputFileName(dir_.filePath(QStringLiteral("no-such-folder/out.pdf")));
    folio::test::MessageRecorder messages;
    QVERIFY(!frame.printing().printTo(printer));
    QCOMPARE(messages.texts.size(), 1);
    // Exactly one message, and it names the file that failed.
    QVERIFY(messages.texts[0].contains(printer.outputFileName()));
  }

  // The preview's caption names the document, the first time as after a
  // print.
  void thePreviewHasOneCaptionBeforeAndAfterAPrint() {
    folio::CMainFrame frame;
    frame.view()->setPlainText(QStringLiteral("text"));
    // The timer fires inside the preview's modal loop, since preview() blocks until the dialog
    // closes; closing it lets preview() return the caption.
    const auto previewCaption = [&frame] {
      QString caption;
      QTimer::singleShot(0, [&caption] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        dialog->close();
      });
      frame.printing().preview();
      return caption;
    };
    const QString first = previewCaption();
    QVERIFY2(first.contains(frame.document()->title()), qPrintable(first));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir_.filePath(QStringLiteral("out.pdf")));
    // A print in between must not change the caption of the next preview.
    QVERIFY(frame.printing().printTo(printer));
    QCOMPARE(previewCaption(), first);
  }

  // Printing some pages leaves them chosen in the printer, for the print
  // dialog; the preview still shows every page.
  void thePreviewShowsEveryPageAfterAPrintOfSome() {
    folio::CMainFrame frame;
    // A thousand lines give more than two pages, so a range of two is a real part of the document.
    frame.view()->setPlainText(QStringLiteral("一把辛酸泪\n").repeated(1000));
    folio::EditorPrinting& printing = frame.printing();
    const auto previewPageCount = [&printing] {
      int pageCount = 0;
      QTimer::singleShot(0, [&pageCount] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        pageCount = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
        dialog->close();
      });
      printing.preview();
      return pageCount;
    };
    const int everyPage = previewPageCount();
    QVERIFY(everyPage > 2);
    // A page range left on the shared printer, as a print of pages 1 to 2 would leave it.
    printing.printer().setPrintRange(QPrinter::PageRange);
    printing.printer().setFromTo(1, 2);
    // The preview ignores the range, and afterwards the printer still holds it.
    QCOMPARE(previewPageCount(), everyPage);
    QCOMPARE(printing.printer().printRange(), QPrinter::PageRange);
    QCOMPARE(printing.printer().fromPage(), 1);
    QCOMPARE(printing.printer().toPage(), 2);
  }

  void thePreviewRemembersHowManyPagesItShows() {
    folio::CMainFrame frame;
    frame.view()->setPlainText(QStringLiteral("一把辛酸泪\n").repeated(300));
    folio::EditorPrinting& printing = frame.printing();
    // Zero before any preview has been shown.
    QCOMPARE(printing.previewPages(), 0);
    int pageCount = 0;
    QPrintPreviewWidget::ViewMode modeAtStart = QPrintPreviewWidget::AllPagesView;
    const auto answerPreview = [&](bool facing) {
      // facing is copied, because the timer fires after answerPreview has returned.
      QTimer::singleShot(0, [&, facing] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        pageCount = preview->pageCount();
        modeAtStart = preview->viewMode();
        if (facing) {
          preview->setFacingPagesViewMode();
        } else {
          preview->setSinglePageViewMode();
        }
        dialog->close();
      });
    };
    answerPreview(true);
    printing.preview();
    QVERIFY(pageCount > 1);
    // With nothing remembered yet, the preview opens one page at a time.
    QCOMPARE(modeAtStart, QPrintPreviewWidget::SinglePageView);
    // Facing pages are remembered as 2.
    QCOMPARE(printing.previewPages(), 2);

    answerPreview(false);
    printing.preview();
    // The second preview reopens as the first was left; choosing single pages then stores 1.
    QCOMPARE(modeAtStart, QPrintPreviewWidget::FacingPagesView);
    QCOMPARE(printing.previewPages(), 1);
  }
};

FOLIO_GUI_TEST_MAIN(PrintTest)
#include "PrintTest.moc"
