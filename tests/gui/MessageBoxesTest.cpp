#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "gui/GuiTestMain.h"
#include "qtcommon/MessageBoxes.h"
#include "qtcommon/ProgramName.h"

// The boxes as they are shown, without the hook that answers them in the
// other tests.
class MessageBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  // The frame shows the caption whole only on a box wide enough for it and
  // for its own buttons beside it.
  void aBoxWithAShortTextIsWideEnoughForItsCaption_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning");
    QTest::newRow("message") << QStringLiteral("制作完毕") << false;
    QTest::newRow("warning") << QStringLiteral("好") << true;
  }
  void aBoxWithAShortTextIsWideEnoughForItsCaption() {
    QFETCH(QString, text);
    QFETCH(bool, warning);
    QString caption;
    int width = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      caption = box->windowTitle();
      width = box->width();
      box->accept();
    });
    if (warning) {
      folio::showWarning(nullptr, text);
    } else {
      folio::showMessage(nullptr, text);
    }
    QCOMPARE(caption, folio::kAppName);
    const int captionText = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont))
                                .horizontalAdvance(caption);
    const int closeButton = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QVERIFY2(width >= captionText + 2 * closeButton,
             qPrintable(
                 QStringLiteral("%1 < %2 + 2 × %3").arg(width).arg(captionText).arg(closeButton)));
  }
};

FOLIO_GUI_TEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
