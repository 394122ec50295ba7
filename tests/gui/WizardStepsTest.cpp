// The three steps of the make-book wizard on their own: their texts and
// defaults, what their fields accept and refuse, and the rule list.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlatformSurfaceEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/encoding/Cp936Codec.h"
#include "engine/text/TextLineSource.h"
#include "gui/GuiTestFiles.h"
#include "gui/GuiTestMain.h"
#include "gui/ModalScript.h"
#include "qtcommon/ProgramName.h"
#include "wizard/BookStep.h"
#include "wizard/DataExchange.h"
#include "wizard/DeleteRulesStep.h"
#include "wizard/LogFontConversion.h"
#include "wizard/PagePreview.h"
#include "wizard/PictureStep.h"
#include "wizard/TypesettingDialog.h"

using folio::test::byId;
using folio::test::choose;
using folio::test::click;
using folio::test::MessageRecorder;
using folio::test::ModalScript;
using folio::test::setText;
using folio::test::text;

namespace {

// Rules and text sources hold Cp936 (GBK) bytes, so expected rule texts and sample books are
// converted here rather than compared as UTF-8.
std::string gbk(const char* utf8) { return folio::Utf8ToCp936(utf8); }

// Gathers every QLabel below the dialog, nested ones included, in findChildren order. Empty labels
// still add an empty string, which is why step three's expected list ends with two "" entries.
QStringList labels(const QWidget& dialog) {
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

// Item texts in index order, so the comparisons check the order of the choices as well as their
// texts.
QStringList items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Buttons as "id text", in tab order.
QStringList buttons(const QWidget& dialog) {
  QStringList buttons;
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    buttons << button->objectName() + u' ' + button->text();
  }
  return buttons;
}

// The control ids Tab goes through, from the first.
QStringList tabOrder(QWidget& step) {
  // Walks the focus chain from the widget after the step until it wraps back to the step itself. A
  // widget is kept only if its objectName parses as an integer and its policy includes Tab focus.
  // Labels and unnamed inner widgets, such as a spin box's own line edit, drop out.
  QStringList ids;
  for (QWidget* widget = step.nextInFocusChain(); widget != &step;
       widget = widget->nextInFocusChain()) {
    bool isId = false;
    // toInt leaves isId false for an empty or non-numeric name, for example "qt_spinbox_lineedit".
    widget->objectName().toInt(&isId);
    if (isId && (widget->focusPolicy() & Qt::TabFocus)) ids << widget->objectName();
  }
  return ids;
}

// 1 gives the book step and 2 the rules step; any other number gives the picture step. Callers
// loop 1..3 and index their expected lists with number - 1.
std::unique_ptr<folio::WizardStep> makeStep(int number) {
  switch (number) {
    case 1:
      return std::make_unique<folio::BookStep>();
    case 2:
      return std::make_unique<folio::DeleteRulesStep>();
    default:
      return std::make_unique<folio::PictureStep>();
  }
}

// The width a label, check box or button gives its text, beside the width
// the text needs in the control's font; nothing for other controls.
std::optional<std::pair<int, int>> textRoom(const QWidget* control) {
  // Width in pixels measured with the control's own font metrics, so a locale with wider fonts
  // raises the needed width as well.
  const auto needed = [control](const QString& text) {
    return control->fontMetrics().horizontalAdvance(text);
  };
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    // contentsRect leaves out the label's frame and margins, so the room is what the text can
    // really use.
    return std::pair{label->contentsRect().width(), needed(label->text())};
  }
  const auto* button = qobject_cast<const QAbstractButton*>(control);
  if (!button) return std::nullopt;
  // The option is filled from the button itself, so the style computes the content rectangle for
  // its real size, state and font.
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  // A check box's contents rectangle excludes its indicator. Any other button, a radio button
  // included, is measured with the push-button contents rectangle.
  const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(button)
                                          ? QStyle::SE_CheckBoxContents
                                          : QStyle::SE_PushButtonContents;
  return std::pair{button->style()->subElementRect(contents, &option, button).width(),
                   needed(button->text())};
}

// Names a control in failure messages: its label or button text, otherwise "objectName ClassName",
// e.g. "1000 QLineEdit".
QString textOf(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  return control->objectName() + u' ' + QString::fromLatin1(control->metaObject()->className());
}

// Each title a window made while it watches is given on the platform, with
// the application's display name at that moment, as "title|name".
class PlatformTitles : public QObject {
 public:
  // The filter sits on the application object so it sees events for every QWindow created while it
  // lives. The destructor removes it, so a destroyed recorder is never called by a later window.
  PlatformTitles() { qApp->installEventFilter(this); }
  ~PlatformTitles() override { qApp->removeEventFilter(this); }

  QStringList given;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Only QWindow objects count, not widgets. SurfaceCreated is when the native window exists, so
    // the title recorded then is the first one the platform receives.
    auto* window = qobject_cast<QWindow*>(object);
    if (window && event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated) {
      record(window->title());
      // Later title changes on the same window are recorded too, so a caption set after creation
      // is checked with the display name of that moment.
      connect(window, &QWindow::windowTitleChanged, this, &PlatformTitles::record);
    }
    // Returning false lets the event go on to normal handling; the filter only observes.
    return false;
  }

 private:
  void record(const QString& title) {
    // The display name is read when the title is given, because Qt appends the name as it stands
    // at that moment.
    given << title + u'|' + QGuiApplication::applicationDisplayName();
  }
};

}  // namespace

class WizardStepsTest : public QObject {
  Q_OBJECT

 private slots:
  void stepOneProposesTheWorkingDirectorysBooksFolder() {
    // showFields fills the controls from the step's defaults. proceed stays false until 下一步
    // succeeds.
    folio::BookStep step;
    step.showFields();
    QCOMPARE(step.windowTitle(), QStringLiteral("第一步——设置路径"));
    QCOMPARE(labels(step), (QStringList{"书名", "作者", "路径"}));
    QCOMPARE(buttons(step), (QStringList{"1003 设置", "1004 下一步", "1005 取消"}));
    QCOMPARE(text(&step, 1000), QStringLiteral("书名"));
    // The default path is the working directory plus "/书籍", and the author field (1002) starts
    // empty.
    QCOMPARE(text(&step, 1001), QDir::currentPath() + QStringLiteral("/书籍"));
    QCOMPARE(text(&step, 1002), QString());
    QVERIFY(!step.proceed);
  }

  // The author is typed as it is, any character, and goes on in UTF-8.
  void stepOneTakesTheAuthor() {
    // The path points into a temporary directory, because 下一步 creates folders and the directory
    // removes them when it goes out of scope.
    QTemporaryDir root;
    folio::BookStep step;
    step.showFields();
    setText(&step, 1001, root.path() + QStringLiteral("/书籍"));
    // The leading and trailing spaces are trimmed. The inner space and the character outside the
    // Basic Multilingual Plane, a surrogate pair in UTF-16, are kept and stored as UTF-8 bytes.
    setText(&step, 1002, QStringLiteral(" 曹雪芹 𠀀 "));
    click(&step, 1004);
    QVERIFY(step.proceed);
    QCOMPARE(step.author, std::string("曹雪芹 𠀀"));
  }

  void stepTwoStartsWithAnEmptyList() {
    folio::DeleteRulesStep step;
    step.showFields();
    QCOMPARE(step.windowTitle(), QStringLiteral("第二步——文本设置"));
    QCOMPARE(labels(step), (QStringList{"删除满足以下条件的行", "已经设定删除", "行"}));
    QCOMPARE(buttons(step), (QStringList{"1003 清空", "1004 删除", "1005 应用", "1007 上一步",
                                         "1008 下一步", "1009 取消"}));
    // The kind combo offers its two kinds in this order, and the first is selected at the start.
    QCOMPARE(items(byId<QComboBox>(&step, 1006)), (QStringList{"包含", "开始"}));
    QCOMPARE(text(&step, 1006), QStringLiteral("包含"));
    QCOMPARE(text(&step, 1000), QString());
    // Field 1001 is a read-only rule counter that starts at "0" and is only changed by the
    // buttons.
    QCOMPARE(text(&step, 1001), QStringLiteral("0"));
    QVERIFY(byId<QLineEdit>(&step, 1001)->isReadOnly());
  }

  void stepThreeOffersTheDefaultPicture() {
    folio::PictureStep step;
    step.showFields();
    QCOMPARE(step.windowTitle(), QStringLiteral("第三步——图像设置"));
    QCOMPARE(labels(step),
             (QStringList{"背景颜色", "文字颜色", "字体设置", "图片尺寸: X ", "Y", "设备",
                          "文字偏移: X ", "Y", "图片存储格式", "张", "第一页预览",
                          // Without a text there is no page count, nor chapters.
                          "", ""}));
    QCOMPARE(buttons(step),
             (QStringList{"1003 设置", "1004 设置", "1005 设置", "1040 排版…", "1007 上一步",
                          "1008 开始制作", "1009 取消", "1016 字体文件…"}));
    // An empty font file means the installed fonts are used. The last font-file test returns to
    // this state through 设置.
    QCOMPARE(step.picture.fontFile, std::string());
    QCOMPARE(
        items(byId<QComboBox>(&step, 1006)),
        (QStringList{".Bmp", ".Emf", ".Exif", ".Gif", ".Jpeg", ".Jpg", ".Png", ".Tiff", ".Wmf"}));
    // Width and height (1000, 1001), both offsets (1011, 1012), the format (1006) and the
    // per-folder count (1015), read back as the texts the fields display.
    const QStringList shown{text(&step, 1000), text(&step, 1001), text(&step, 1011),
                            text(&step, 1012), text(&step, 1006), text(&step, 1015)};
    QCOMPARE(shown, (QStringList{"176", "224", "3", "3", ".Jpg", "200"}));
    QVERIFY(byId<QCheckBox>(&step, 1013)->isChecked());
    QCOMPARE(byId<QCheckBox>(&step, 1014)->text(),
             QStringLiteral("使用子文件夹，每个文件存储图片："));
    QVERIFY(byId<QCheckBox>(&step, 1014)->isChecked());
    // Black text on a white background; the preview tests rely on the white background at pixel
    // (0, 0).
    QCOMPARE(step.picture.textColor, folio::ColorRef(0));
    QCOMPARE(step.picture.backgroundColor, folio::ColorRef(0xFFFFFF));
    QCOMPARE(step.picture.fontSpec.lfHeight, -12);
    QCOMPARE(step.picture.fontSpec.lfFaceName, std::string("宋体"));
    // The device combo only matches 176×224 to its entry once the step is shown, not on showFields
    // alone.
    QCOMPARE(text(&step, 1020), QStringLiteral("（自定义）"));
    step.show();
    QCOMPARE(text(&step, 1020), QStringLiteral("默认 176×224"));
  }

  void tabGoesThroughTheControlsInTheirOrder() {
    // One expected order per step, indexed by number - 1. In step one the author field (1002)
    // comes between the name and the path, although its id is larger.
    const QList<QStringList> orders{
        {"1000", "1002", "1001", "1003", "1004", "1005"},
        {"1006", "1000", "1003", "1004", "1005", "1007", "1008", "1009"},
        {"1003", "1004", "1005", "1000", "1001", "1020", "1011", "1012", "1006", "1013",
         "1014", "1015", "1017", "1040", "1018", "1019", "1007", "1008", "1009", "1016"}};
    for (int number = 1; number <= 3; ++number) {
      const std::unique_ptr<folio::WizardStep> step = makeStep(number);
      QCOMPARE(tabOrder(*step), orders[number - 1]);
    }
  }

  // Laid out from their texts, the controls show them whole in the fonts
  // the locale brings (ctest runs this in the C locale and in zh_CN, whose
  // fonts are wider), and none covers another.
  void everyStepShowsItsWholeTexts_data() {
    // Each row runs the whole-text check on one step, so a failure names the step it belongs to.
    QTest::addColumn<int>("number");
    QTest::newRow("第一步") << 1;
    QTest::newRow("第二步") << 2;
    QTest::newRow("第三步") << 3;
  }
  void everyStepShowsItsWholeTexts() {
    QFETCH(int, number);
    const std::unique_ptr<folio::WizardStep> step = makeStep(number);
    // Showing the step applies its layout, so the geometries measured below are the real ones.
    step->show();
    checkWholeTexts(*step);
  }

  // 排版… is laid out the same way, in both locales.
  void theTypesettingDialogShowsItsWholeTexts() {
    // A default PictureSettings and no parent: the dialog is laid out on its own, with no preview
    // attached.
    folio::TypesettingDialog dialog(folio::PictureSettings{}, nullptr);
    dialog.show();
    checkWholeTexts(dialog);
  }

 private:
  // Checks three things on the visible direct children. Each must be as large as its size hint,
  // each label or button must have room for its whole text, and none may overlap another or cross
  // the dialog's edge. Failures are collected, so one run reports every cut control at once.
  static void checkWholeTexts(QWidget& dialog) {
    QWidget* step = &dialog;
    const QList<QWidget*> controls = step->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QStringList cut;
    int texts = 0;
    for (const QWidget* control : controls) {
      // isVisibleTo is used rather than isVisible, so a control hidden on purpose is skipped even
      // where the dialog itself is not yet exposed.
      if (!control->isVisibleTo(step)) continue;
      const auto room = textRoom(control);
      // A field is as wide as the values it is meant for; the rest are as
      // large as Qt says their texts need.
      const bool sizedByText = room || qobject_cast<const QComboBox*>(control);
      const QSize hint = control->sizeHint();
      // For example, a label 80 pixels wide whose hint is 96 × 20 is reported as "书名: 80 × 20 of
      // 96 × 20".
      if ((sizedByText && control->width() < hint.width()) || control->height() < hint.height()) {
        cut << QStringLiteral("%1: %2 × %3 of %4 × %5")
                   .arg(textOf(control))
                   .arg(control->width())
                   .arg(control->height())
                   .arg(hint.width())
                   .arg(hint.height());
      }
      if (!room) continue;
      ++texts;
      // first is the room the control gives its text, second the width the text needs. Room of 60
      // for a text of 72 pixels is reported as "text 60 of 72 pixels".
      if (room->first < room->second) {
        cut << QStringLiteral("%1: text %2 of %3 pixels")
                   .arg(textOf(control))
                   .arg(room->first)
                   .arg(room->second);
      }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    // A hidden control (a problem not shown yet) has no text to fit.
    const auto shown = [step](const auto& widgets) {
      return std::ranges::count_if(widgets, [step](QWidget* w) { return w->isVisibleTo(step); });
    };
    // The loop measured direct children only, while these findChildren calls search recursively. A
    // label or button nested inside another child would raise the right side without raising
    // texts, so the counts differ and the nesting is caught.
    QCOMPARE(texts,
             shown(step->findChildren<QLabel*>()) + shown(step->findChildren<QAbstractButton*>()));

    QStringList overlaps;
    for (qsizetype i = 0; i < controls.size(); ++i) {
      if (!controls[i]->isVisibleTo(step)) continue;
      // Geometry is in the parent's coordinates, so it is compared with the dialog's own rect
      // starting at (0, 0). A control reaching past the edge is listed by its text alone.
      if (!step->rect().contains(controls[i]->geometry())) overlaps << textOf(controls[i]);
      // Starting j at i + 1 tests each pair once. QRect::intersects needs shared pixels, so
      // controls that only touch edge to edge pass.
      for (qsizetype j = i + 1; j < controls.size(); ++j) {
        if (!controls[j]->isVisibleTo(step)) continue;
        if (controls[i]->geometry().intersects(controls[j]->geometry())) {
          overlaps << textOf(controls[i]) + QStringLiteral(" / ") + textOf(controls[j]);
        }
      }
    }
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QStringLiteral("; "))));
  }

 private slots:

  // Qt adds " — " and the application's display name to the title a window
  // is made with, unless that name is empty: each step's window is made
  // without it, so that its caption is its whole title, and the program
  // keeps its name for its other windows.
  void eachStepsCaptionIsItsWholeTitle() {
    const QStringList captions{QStringLiteral("第一步——设置路径"),
                               QStringLiteral("第二步——文本设置"),
                               QStringLiteral("第三步——图像设置")};
    for (int number = 1; number <= 3; ++number) {
      // The recorder is created inside the loop, so each step's titles start empty and the filter
      // is gone before the next step is made.
      PlatformTitles titles;
      const std::unique_ptr<folio::WizardStep> step = makeStep(number);
      step->show();
      // A title given while the display name is empty records as "title|", which proves Qt had
      // nothing to append.
      QVERIFY2(titles.given.contains(captions[number - 1] + u'|'),
               qPrintable(titles.given.join(u' ')));
      // Every title recorded, later changes included, must have been given with an empty display
      // name.
      for (const QString& given : titles.given) QVERIFY2(given.endsWith(u'|'), qPrintable(given));
      // After showing, the display name is back to the program's name, so the step empties it only
      // around creating its own window.
      QCOMPARE(QGuiApplication::applicationDisplayName(), folio::kAppName);
    }
  }

  void stepThreeRefusesValuesOutOfRange_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("widthAfter");
    QTest::addColumn<bool>("offsetYRead");
    // The width rows show that an out-of-range number is stored before it is refused (19, 2001).
    // Text with no leading digits leaves the default 176.
    QTest::newRow("width 19") << 1000 << "19"
                              << "Please enter an integer between 20 and 2000." << 19 << false;
    QTest::newRow("width 2001") << 1000 << "2001"
                                << "Please enter an integer between 20 and 2000." << 2001 << false;
    QTest::newRow("no number") << 1000 << "abc"
                               << "Please enter an integer." << 176 << false;
    QTest::newRow("height 0") << 1001 << "0"
                              << "Please enter an integer between 20 and 2000." << 176 << false;
    QTest::newRow("offset -101") << 1011 << "-101"
                                 << "Please enter an integer between -100 and 100." << 176 << false;
    // Eleven bytes against a limit of ten. Offset Y is read before the format and the per-folder
    // count, so those two rows expect the 50 typed into it.
    QTest::newRow("format of 11 bytes")
        << 1006 << ".JpgJpgJpgJ"
        << "Please enter no more than 10 characters." << 176 << true;
    QTest::newRow("per folder 1") << 1015 << "1"
                                  << "Please enter an integer between 2 and 6000." << 176 << true;
  }
  void stepThreeRefusesValuesOutOfRange() {
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, widthAfter);
    QFETCH(bool, offsetYRead);
    folio::PictureStep step;
    step.showFields();
    // Sub-folders off: the number is read and checked all the same.
    byId<QCheckBox>(&step, 1014)->setChecked(false);
    setText(&step, id, typed);
    // Offset Y is set to 50 so the test can tell whether reading got that far before the refusal.
    setText(&step, 1012, QStringLiteral("50"));
    MessageRecorder messages;
    QVERIFY(!step.readControls());
    QCOMPARE(messages.texts, QStringList{message});
    // After a refusal the focus is moved to the refused field, so the user can correct it at once.
    QCOMPARE(step.focusWidget(), byId(&step, id));
    QCOMPARE(step.picture.imageWidth, widthAfter);
    // Read up to the refused field; the fields after it keep their values.
    QCOMPARE(step.picture.textOffsetY, offsetYRead ? 50 : 3);
    QCOMPARE(step.picture.useSubfolders, id != 1015);
  }

  void stepThreeReadsWhatTheNumbersBeginWith() {
    folio::PictureStep step;
    step.showFields();
    // Leading spaces and trailing text are ignored; only the integer the text begins with is
    // taken.
    setText(&step, 1000, QStringLiteral("  300px"));
    setText(&step, 1011, QStringLiteral("-100"));
    setText(&step, 1012, QStringLiteral("+7 "));
    // The format is stored exactly as typed, even though ".J" is no item of the list.
    setText(&step, 1006, QStringLiteral(".J"));
    byId<QCheckBox>(&step, 1013)->setChecked(false);
    MessageRecorder messages;
    QVERIFY(step.readControls());
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(step.picture.imageWidth, 300);
    QCOMPARE(step.picture.textOffsetX, -100);
    QCOMPARE(step.picture.textOffsetY, 7);
    QCOMPARE(step.picture.imageFormat, std::string(".J"));
    QVERIFY(!step.picture.showPageNumbers);
    // Shown again, a format selects the first item that begins with it.
    step.showFields();
    QCOMPARE(text(&step, 1006), QStringLiteral(".Jpeg"));
    QCOMPARE(text(&step, 1000), QStringLiteral("300"));
  }

  void leadingIntegers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("isNumber");
    QTest::newRow("plain") << "176" << 176 << true;
    // Leading blanks, tabs included, are skipped, a minus sign is taken, and reading stops at the
    // first non-digit.
    QTest::newRow("spaces and rest") << " \t-42abc" << -42 << true;
    // A sign with no digit after it is no number, the same as an empty text.
    QTest::newRow("sign alone") << "-" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("letters first") << "x12" << 0 << false;
    // Numbers past the 32-bit range are clamped to its ends, not refused. The minimum is written
    // as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    QTest::newRow("beyond 32 bits") << "99999999999" << 2147483647 << true;
    QTest::newRow("below 32 bits") << "-99999999999" << -2147483647 - 1 << true;
  }
  void leadingIntegers() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, isNumber);
    const std::optional<std::int32_t> read = folio::leadingInteger(text);
    QCOMPARE(read.has_value(), isNumber);
    if (isNumber) QCOMPARE(*read, value);
  }

  // The offsets go below zero, so their fields take a minus in front; the
  // others take digits alone.
  void numberFieldsTakeOnlyDigitsFromTheKeyboard_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");
    // The width drops the minus, the letter and the space and keeps the digits. The per-folder
    // count likewise drops a leading minus.
    QTest::newRow("width") << 1000 << "-1a2 "
                           << "12";
    QTest::newRow("per folder") << 1015 << "-20"
                                << "20";
    QTest::newRow("offset X") << 1011 << "-1a2 "
                              << "-12";
    QTest::newRow("offset Y") << 1012 << "-20"
                              << "-20";
    // In an offset field a minus is kept only as the first character: "2-0" becomes "20" and "--5"
    // becomes "-5".
    QTest::newRow("offset minus inside") << 1011 << "2-0"
                                         << "20";
    QTest::newRow("offset minus twice") << 1012 << "--5"
                                        << "-5";
  }

  void numberFieldsTakeOnlyDigitsFromTheKeyboard() {
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    folio::PictureStep step;
    step.showFields();
    auto* field = byId<QLineEdit>(&step, id);
    // The field is cleared first, so the default value does not prefix the typed characters.
    field->clear();
    // keyClicks sends one key event per character, so the field's filter judges each keystroke on
    // its own.
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), taken);
  }

  void aMinusPastedInFrontOfDigitsIsTaken() {
    folio::PictureStep step;
    step.showFields();
    auto* offset = byId<QLineEdit>(&step, 1011);
    offset->clear();
    // A paste puts the whole text through at once, and a minus in front of the digits is accepted
    // there.
    QApplication::clipboard()->setText(QStringLiteral("-100"));
    offset->paste();
    QCOMPARE(offset->text(), QStringLiteral("-100"));
  }

  void textFieldsRefuseTypingBeyondTheirBytes() {
    folio::BookStep step;
    step.showFields();
    auto* name = byId<QLineEdit>(&step, 1000);
    // Each 书 takes 2 bytes in GBK, so 29 give 58 against a limit of 60. The first of the two typed
    // characters reaches 60 and the second is refused, leaving 30. The "x" would make 61 and is
    // refused too.
    name->setText(QString(29, u'书'));  // 58 bytes
    // The cursor goes to the end without selecting, so the typed text appends rather than
    // replacing a selection.
    name->end(false);
    folio::test::typeText(name, QStringLiteral("书书"));
    QCOMPARE(name->text(), QString(30, u'书'));
    QTest::keyClicks(name, "x");
    QCOMPARE(name->text(), QString(30, u'书'));
  }

  void stepOneRefusesANameOfMoreThan60Bytes() {
    folio::BookStep step;
    step.showFields();
    // Only the program itself, from the file chooser, can put one there.
    setText(&step, 1000, QString(31, u'书'));
    MessageRecorder messages;
    click(&step, 1004);
    QCOMPARE(messages.texts, QStringList{"Please enter no more than 60 characters."});
    QVERIFY(!step.proceed);
  }

  void stepOneMakesBothFoldersOrSaysWhyNot() {
    QTemporaryDir root;
    folio::BookStep step;
    step.showFields();
    setText(&step, 1001, root.path() + QStringLiteral("/书籍"));
    // 下一步 creates both the path and the book folder inside it, named after the default name 书名.
    click(&step, 1004);
    QVERIFY(step.proceed);
    QCOMPARE(step.bookFolder, (root.path() + QStringLiteral("/书籍/书名")).toStdString());
    QVERIFY(QFileInfo(root.path() + QStringLiteral("/书籍/书名")).isDir());

    // A plain file named "file" makes "file/书籍" impossible to create, and the message gives the
    // full path and the reason.
    folio::test::writeFile(root.path() + QStringLiteral("/file"), "x");
    folio::BookStep blocked;
    blocked.showFields();
    setText(&blocked, 1001, root.path() + QStringLiteral("/file/书籍"));
    MessageRecorder messages;
    click(&blocked, 1004);
    QVERIFY(!blocked.proceed);
    QCOMPARE(messages.texts, QStringList{QStringLiteral("无法创建文件夹“") + root.path() +
                                         QStringLiteral("/file/书籍”：路径中有一段不是文件夹")});
  }

  void stepOnesChooserSetsNameAndPathAndItsCancelKeepsThem() {
    QTemporaryDir root;
    folio::BookStep step;
    step.showFields();
    QString filter;
    QString proposed;
    {
      // The handler is given the chooser the click opens. A left() of 0 afterwards shows it was
      // used.
      ModalScript script{[&](QWidget* dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(dialog);
        filter = chooser->nameFilters().join(u';');
        // The file the chooser proposes at the start ends in the current name, 书名.
        proposed = chooser->selectedFiles().value(0);
        // The chosen path is split into the name 红楼梦 and the path root + "/", with the trailing
        // slash kept.
        chooser->selectFile(root.path() + QStringLiteral("/红楼梦"));
        static_cast<QDialog*>(chooser)->accept();
      }};
      click(&step, 1003);
      QCOMPARE(script.left(), 0);
    }
    QCOMPARE(filter, QStringLiteral("图片书籍 (*)"));
    QVERIFY2(proposed.endsWith(QStringLiteral("/书名")), qPrintable(proposed));
    QCOMPARE(text(&step, 1000), QStringLiteral("红楼梦"));
    QCOMPARE(text(&step, 1001), root.path() + u'/');
    {
      // Cancelling the chooser leaves both fields as they were.
      ModalScript script{[](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); }};
      click(&step, 1003);
    }
    QCOMPARE(text(&step, 1000), QStringLiteral("红楼梦"));
    QCOMPARE(text(&step, 1001), root.path() + u'/');
  }

  void stepTwoBuildsTheRuleList() {
    folio::DeleteRulesStep step;
    step.showFields();
    MessageRecorder messages;
    setText(&step, 1000, QStringLiteral("广告"));
    // 应用 adds a rule and keeps the text, so two clicks add two identical rules; duplicates are
    // allowed and the counter shows 2.
    click(&step, 1005);  // 应用
    click(&step, 1005);
    QCOMPARE(step.rules.size(), std::size_t(2));
    QCOMPARE(text(&step, 1001), QStringLiteral("2"));
    QCOMPARE(text(&step, 1000), QStringLiteral("广告"));
    setText(&step, 1006, QStringLiteral("开始"));
    setText(&step, 1000, QStringLiteral("第"));
    click(&step, 1004);  // 删除: adds, then empties the text
    QCOMPARE(step.rules.size(), std::size_t(3));
    QCOMPARE(text(&step, 1000), QString());
    // The kind is kept as UTF-8 text, while the rule's text is stored in GBK bytes.
    QCOMPARE(step.rules[2].Word(), std::string("开始"));
    QCOMPARE(step.rules[2].Text(), gbk("第"));
    // An empty text is refused with a message and the rule count stays at 3.
    click(&step, 1005);  // an empty text adds nothing
    QCOMPARE(messages.texts, QStringList{"文本不能为空！"});
    QCOMPARE(step.rules.size(), std::size_t(3));

    // 清空 empties the list and sets the counter back to "0".
    click(&step, 1003);  // 清空
    QCOMPARE(text(&step, 1001), QStringLiteral("0"));
    // The kind combo also takes a kind typed into it that is not among its items, here 任意.
    setText(&step, 1006, QStringLiteral("任意"));
    setText(&step, 1000, QStringLiteral("新"));
    click(&step, 1005);
    QCOMPARE(step.rules.size(), std::size_t(1));
    QCOMPARE(step.rules[0].Word(), std::string("任意"));
    QCOMPARE(step.rules[0].Text(), gbk("新"));
  }

  void stepTwoRefusesA21stRuleAndAnOverlongKind() {
    folio::DeleteRulesStep step;
    step.showFields();
    MessageRecorder messages;
    setText(&step, 1000, QStringLiteral("x"));
    // Twenty clicks fill the list and the 21st is refused; exactly one message is shown for it.
    for (int i = 0; i < 21; ++i) click(&step, 1005);
    QCOMPARE(step.rules.size(), std::size_t(20));
    QCOMPARE(messages.texts, QStringList{"最多只能设定 20 条删除规则。"});

    click(&step, 1003);
    messages.texts.clear();
    // "开始开始开" is 5 characters of 2 bytes each, 10 bytes, so the added "x" makes 11 and goes past
    // the limit of 10.
    setText(&step, 1006, QStringLiteral("开始开始开") + u'x');  // 11 bytes
    setText(&step, 1000, QStringLiteral("y"));
    click(&step, 1005);
    QCOMPARE(messages.texts, QStringList{"Please enter no more than 10 characters."});
    QCOMPARE(step.rules.size(), std::size_t(0));
  }

  void stepThreeRefusesWhatNoRunCouldMake_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("messageStart");
    // Each row passes the field checks but could not be drawn or written: no whole cell fits the
    // page, the font has no height, no encoder exists for the format, or the format holds a path
    // separator. Only the start of each message is compared.
    QTest::newRow("no whole cell") << -300 << ".Jpg"
                                   << "300 像素高的字在 176 × 224";
    QTest::newRow("height 0") << 0 << ".Jpg"
                              << "字体的高度是 0";
    QTest::newRow("no encoder") << -12 << ".Emf"
                                << "没有能写出“.Emf”格式图片的编码器（可用的格式：";
    QTest::newRow("a folder in the format") << -12 << "../x.png"
                                            << "图片格式“../x.png”里有“/”";
    QTest::newRow("a Windows folder in the format") << -12 << "..\\x.png"
                                                    << "图片格式“..\\x.png”里有“\\”";
  }
  void stepThreeRefusesWhatNoRunCouldMake() {
    QFETCH(int, height);
    QFETCH(QString, format);
    QFETCH(QString, messageStart);
    folio::PictureStep step;
    // The font height is set before showFields so the checks see it. As the rows use it, negative
    // values are pixel heights.
    step.picture.fontSpec.lfHeight = height;
    step.showFields();
    setText(&step, 1006, format);
    MessageRecorder messages;
    // 开始制作 (1008) runs the checks. The test expects one message and no proceeding.
    click(&step, 1008);
    QVERIFY(!step.proceed);
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].startsWith(messageStart), qPrintable(messages.texts[0]));
  }

  void coloursAndFontComeFromTheirChoosersAndACancelKeepsThem() {
    folio::PictureStep step;
    step.showFields();
    {
      // The handlers serve the dialogs in order: the first accepts the chooser opened by 1004 with
      // a new colour, the second rejects the one opened by 1003. The first also expects white as
      // the chooser's first custom colour.
      ModalScript script{[](QWidget* dialog) {
                           auto* chooser = qobject_cast<QColorDialog*>(dialog);
                           QCOMPARE(QColorDialog::customColor(0), QColor(Qt::white));
                           chooser->setCurrentColor(QColor(0x12, 0x34, 0x56));
                           chooser->accept();
                         },
                         [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); }};
      click(&step, 1004);
      click(&step, 1003);
      QCOMPARE(script.left(), 0);
    }
    // The accepted colour becomes the text colour, and the rejected background chooser leaves
    // white in place.
    QCOMPARE(step.picture.textColor, folio::Rgb(0x12, 0x34, 0x56));
    QCOMPARE(step.picture.backgroundColor, folio::ColorRef(0xFFFFFF));

    QFont chosen(QStringLiteral("WenQuanYi Zen Hei"));
    chosen.setPointSize(12);
    chosen.setBold(true);
    chosen.setUnderline(true);
    QFont confirmed;
    {
      ModalScript script{[&](QWidget* dialog) {
                           auto* chooser = qobject_cast<QFontDialog*>(dialog);
                           chooser->setCurrentFont(chosen);
                           // The font is read back from the chooser because the chooser may settle
                           // on the nearest style the family offers, as the comment below notes.
                           confirmed = chooser->currentFont();
                           chooser->accept();
                         },
                         [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); }};
      click(&step, 1005);
      // The second click is rejected, so the font accepted by the first one stays.
      click(&step, 1005);
      QCOMPARE(script.left(), 0);
    }
    // The chooser offers the family's own styles: this one's boldest is 500.
    QCOMPARE(step.picture.fontSpec,
             folio::fromQFont(confirmed, folio::PictureStep().picture.fontSpec));
    QCOMPARE(step.picture.fontSpec.lfFaceName, std::string("WenQuanYi Zen Hei"));
    // 12 points give a height of -16; the underline carries over as 1.
    QCOMPARE(step.picture.fontSpec.lfHeight, -16);
    QCOMPARE(step.picture.fontSpec.lfUnderline, 1);
    QCOMPARE(step.picture.fontSpec.lfCharSet, 134);
  }

  // The pages are Chinese text: the font chooser's sample is Chinese too.
  void theFontChooserShowsAChineseSample() {
    folio::PictureStep step;
    step.showFields();
    QString sample;
    {
      ModalScript script{[&sample](QWidget* dialog) {
        // Looks up the sample field by the internal object name the test uses. If it is absent,
        // the sample stays empty and the comparison fails.
        const auto* edit =
            dialog->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
        if (edit) sample = edit->text();
        qobject_cast<QDialog*>(dialog)->reject();
      }};
      click(&step, 1005);
      QCOMPARE(script.left(), 0);
    }
    QCOMPARE(sample, QStringLiteral("中文范例 AaBbYyZz"));
  }

  void thePreviewDrawsTheFirstPageAsTheValuesStand() {
    // The preview draws from a GBK line source. More than 50 non-white pixels in the top 20 rows
    // prove the first line was drawn.
    auto lines = std::make_shared<folio::TextLineSource>(gbk("第一回 甄士隐梦幻识通灵"));
    folio::PictureStep step(lines);
    step.show();
    const QImage first = step.preview().page();
    QCOMPARE(first.size(), QSize(176, 224));
    QCOMPARE(first.pixelColor(0, 0), QColor(Qt::white));
    int ink = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < first.width(); ++x) ink += first.pixelColor(x, y) != QColor(Qt::white);
    }
    QVERIFY(ink > 50);

    setText(&step, 1000, QStringLiteral("300"));
    // QTRY_COMPARE keeps processing events until the value matches or a timeout passes, because
    // the preview follows an edit only after the event loop has run.
    QTRY_COMPARE(step.preview().page().size(), QSize(300, 224));
    setText(&step, 1001, QStringLiteral("5"));
    // A height of 5 is outside 20 to 2000, so the preview reports a problem instead of a page.
    QTRY_COMPARE(step.preview().problem(), QStringLiteral("图片高度应为 20 到 2000 之间的整数。"));
  }

  // Off at first; checked, the preview ends the title's row after its three
  // characters, and the run's settings keep paragraphs.
  void theParagraphsBoxReachesThePreviewAndTheSettings() {
    auto lines = std::make_shared<folio::TextLineSource>(gbk("第一回\r\n甄士隐梦幻识通灵"));
    folio::PictureStep step(lines);
    step.show();
    auto* box = byId<QCheckBox>(&step, 1017);
    QCOMPARE(box->text(), QStringLiteral("每段另起一行"));
    QVERIFY(!box->isChecked());
    QVERIFY(!step.picture.keepParagraphs);
    // The first row from its fourth cell on, at the default offset of 3.
    const auto inkAfterTitle = [&step] {
      const QImage& page = step.preview().page();
      int ink = 0;
      for (int y = 3; y < 15; ++y) {
        for (int x = 3 + 3 * 12; x < page.width(); ++x) ink += page.pixelColor(x, y) != Qt::white;
      }
      return ink;
    };
    QVERIFY(inkAfterTitle() > 50);
    box->setChecked(true);
    // With paragraphs kept, the title's row ends after 第一回, so the scanned area turns empty.
    QTRY_COMPARE(inkAfterTitle(), 0);
    QVERIFY(step.readControls());
    QVERIFY(step.picture.keepParagraphs);
  }

  // Off at first, so that a book is page files unless asked; checked, the
  // run's settings make one archive.
  void theCbzBoxReachesTheSettings() {
    auto lines = std::make_shared<folio::TextLineSource>(gbk("第一回"));
    folio::PictureStep step(lines);
    step.show();
    auto* box = byId<QCheckBox>(&step, 1018);
    QCOMPARE(box->text(), QStringLiteral("打包成 CBZ 文件"));
    QVERIFY(!box->isChecked());
    QVERIFY(step.readControls());
    QVERIFY(!step.picture.cbz);
    box->setChecked(true);
    QVERIFY(step.readControls());
    QVERIFY(step.picture.cbz);
  }

  // Under the preview, the chapters the text has after the rules, with the
  // first titles.
  void theChaptersAreCountedUnderThePreview() {
    auto lines = std::make_shared<folio::TextLineSource>(
        gbk("第一回 开篇\r\n正文\r\n第二回 续篇\r\n正文\r\n"));
    // The source is passed twice, and the chapter label (1022) counts from it; its first four
    // characters give the count.
    folio::PictureStep step(lines, lines);
    step.show();
    QTRY_COMPARE(byId<QLabel>(&step, 1022)->text().left(4), QStringLiteral("找到 2"));
    QCOMPARE(byId<QLabel>(&step, 1022)->toolTip(),
             QStringLiteral("找到 2 章：第一回 开篇、第二回 续篇"));
    // The new rule deletes lines starting with 第二回. The width edit that follows makes the step
    // redraw, and the count then reflects the rule.
    step.setRules({folio::DeleteRule(std::string(folio::kRuleKindStarts), gbk("第二回"))});
    setText(&step, 1000, QStringLiteral("177"));
    QTRY_COMPARE(byId<QLabel>(&step, 1022)->toolTip(), QStringLiteral("找到 1 章：第一回 开篇"));
  }

  // Beside the CBZ box and off at first; the two exclude each other, so a
  // run writes one book file at most.
  void thePdfBoxExcludesTheCbzBox() {
    auto lines = std::make_shared<folio::TextLineSource>(gbk("第一回"));
    folio::PictureStep step(lines);
    step.show();
    auto* cbz = byId<QCheckBox>(&step, 1018);
    auto* pdf = byId<QCheckBox>(&step, 1019);
    QCOMPARE(pdf->text(), QStringLiteral("做成 PDF 文件"));
    QVERIFY(!pdf->isChecked());
    cbz->setChecked(true);
    // Checking PDF unchecks CBZ and, the other way round, checking CBZ unchecks PDF. The settings
    // therefore never carry both.
    pdf->setChecked(true);
    QVERIFY(!cbz->isChecked());
    QVERIFY(step.readControls());
    QVERIFY(step.picture.pdf);
    QVERIFY(!step.picture.cbz);
    cbz->setChecked(true);
    QVERIFY(!pdf->isChecked());
    QVERIFY(step.readControls());
    QVERIFY(!step.picture.pdf);
    QVERIFY(step.picture.cbz);
  }

  // A font file of the user's own draws the preview and goes to the run; a
  // file that is no font, or no plain file, is refused and the font stays;
  // 设置 goes back to the installed fonts.
  void aFontFileOfTheUsersOwnDrawsThePages() {
    auto lines = std::make_shared<folio::TextLineSource>(gbk("第一回 甄士隐梦幻识通灵"));
    folio::PictureStep step(lines);
    step.show();
    const QImage installed = step.preview().page();
    // This test needs this installed font file to exist.
    const QString kai = QStringLiteral("/usr/share/fonts/truetype/arphic/ukai.ttc");
    // Inside this test, choose is this lambda, which answers the file chooser opened by 1016 with
    // the given path.
    const auto choose = [&step](const QString& path) {
      ModalScript script{[path](QWidget* dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(dialog);
        chooser->selectFile(path);
        static_cast<QDialog*>(chooser)->accept();
      }};
      click(&step, 1016);
      QCOMPARE(script.left(), 0);
    };
    choose(kai);
    QCOMPARE(step.picture.fontFile, kai.toStdString());
    QTRY_VERIFY(step.preview().page() != installed);
    folio::BookSettings settings;
    // The book settings built from the picture settings carry the font file on to the run.
    settings.Picture() = step.picture;
    QCOMPARE(settings.fontFile, kai.toStdString());

    MessageRecorder messages;
    QTemporaryDir root;
    // The file has a font's extension but not a font's content; it is refused with its path named,
    // and the earlier font stays.
    const QString notAFont = root.filePath(QStringLiteral("notes.ttf"));
    QFile file(notAFont);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a font");
    file.close();
    choose(notAFont);
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].contains(notAFont), qPrintable(messages.texts[0]));
    QCOMPARE(step.picture.fontFile, kai.toStdString());

    // A pipe is refused unopened: the window would wait for a writer.
    const QString pipe = root.filePath(QStringLiteral("pipe.ttf"));
    // A FIFO: opening it for reading waits until a writer opens it.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::atomic<bool> chosen = false;
    // The thread waits up to 100 × 100 ms for the choice to return. If it has not, the thread
    // opens the pipe for writing once, so a reader waiting on it would be released and the test
    // ends instead of hanging.
    std::thread release([&chosen, &pipe] {
      for (int waited = 0; waited < 100 && !chosen; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (!chosen) ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
    });
    choose(pipe);
    chosen = true;
    release.join();
    QCOMPARE(messages.texts.size(), 2);
    QVERIFY2(messages.texts[1].contains(QStringLiteral("“%1”是一个管道").arg(pipe)),
             qPrintable(messages.texts[1]));
    QCOMPARE(step.picture.fontFile, kai.toStdString());

    {
      // Accepting the font chooser opened by 设置 (1005) clears the font file, so the installed
      // fonts are used again.
      ModalScript script{[](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); }};
      click(&step, 1005);
    }
    QCOMPARE(step.picture.fontFile, std::string());
  }

  // A device fills the size, the offsets and the font height, which stay
  // editable; the first entry sets nothing, and the preview follows.
  void aDeviceFillsItsFieldsAndTheyStayEditable() {
    auto lines = std::make_shared<folio::TextLineSource>(gbk("第一回 甄士隐梦幻识通灵"));
    folio::PictureStep step(lines);
    step.show();
    QCOMPARE(items(byId<QComboBox>(&step, 1020)),
             (QStringList{"（自定义）", "默认 176×224", "小屏手机 240×320", "手机 320×480",
                          "大屏手机 480×800", "高清手机 720×1280", "6 寸电子书 600×800",
                          "6 寸高清电子书 758×1024", "6 寸 300 dpi 电子书 1072×1448"}));
    const auto shown = [&step] {
      return QStringList{text(&step, 1000), text(&step, 1001), text(&step, 1011),
                         text(&step, 1012)};
    };
    // This choose is folio::test::choose; the lambda of the earlier test is out of scope here. The
    // device fills size and offsets, a font height of -28 and a line spacing of 12.
    choose(&step, 1020, QStringLiteral("6 寸电子书 600×800"));
    QCOMPARE(shown(), (QStringList{"600", "800", "6", "6"}));
    QCOMPARE(step.picture.fontSpec.lfHeight, -28);
    QCOMPARE(step.picture.lineSpacing, 12);
    QTRY_COMPARE(step.preview().page().size(), QSize(600, 800));
    QCOMPARE(step.preview().hint(), QString());

    // A width that matches no device shows （自定义）, and editing it back to 600 selects the device
    // again.
    setText(&step, 1000, QStringLiteral("610"));
    QTRY_COMPARE(text(&step, 1020), QStringLiteral("（自定义）"));
    setText(&step, 1000, QStringLiteral("600"));
    QTRY_COMPARE(text(&step, 1020), QStringLiteral("6 寸电子书 600×800"));
    setText(&step, 1000, QStringLiteral("610"));
    // Choosing （自定义） changes no field, so the edited 610 stays.
    choose(&step, 1020, QStringLiteral("（自定义）"));
    QCOMPARE(shown(), (QStringList{"610", "800", "6", "6"}));
    QCOMPARE(step.picture.fontSpec.lfHeight, -28);
    choose(&step, 1020, QStringLiteral("6 寸电子书 600×800"));
    QCOMPARE(text(&step, 1000), QStringLiteral("600"));
    // After the device has filled the fields, offset Y can still be edited, and 0 is read without
    // a message.
    setText(&step, 1012, QStringLiteral("0"));
    MessageRecorder messages;
    QVERIFY(step.readControls());
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(std::tie(step.picture.imageWidth, step.picture.imageHeight, step.picture.textOffsetX,
                      step.picture.textOffsetY),
             std::make_tuple(600, 800, 6, 0));
  }

  // 排版… sets every typesetting value; the preview shows each one while
  // the dialog is open, and 取消 takes them all back.
  void theTypesettingDialogSetsItsValuesAndThePreviewFollows() {
    auto lines = std::make_shared<folio::TextLineSource>(
        gbk("  第一回\n甄士隐梦幻识通灵，贾雨村风尘怀闺秀。甄士隐梦幻识通灵，贾雨村风尘怀闺秀。"));
    folio::PictureStep step(lines);
    step.show();
    // The first page is waited for, because the preview is drawn after the step is shown.
    QTRY_VERIFY(!step.preview().page().isNull());
    const QImage plain = step.preview().page();
    QImage spaced;
    {
      ModalScript script{[&](QWidget* dialog) {
        // Each change is made while the dialog is open. The preview must differ right away, before
        // 1046 closes the dialog.
        byId<QSpinBox>(dialog, 1041)->setValue(6);
        QTRY_VERIFY(step.preview().page() != plain);
        spaced = step.preview().page();
        byId<QSpinBox>(dialog, 1042)->setValue(2);
        byId<QCheckBox>(dialog, 1043)->setChecked(true);
        // Spin box 1044 is usable only while box 1043 is checked.
        QVERIFY(byId<QSpinBox>(dialog, 1044)->isEnabled());
        byId<QSpinBox>(dialog, 1044)->setValue(3);
        byId<QCheckBox>(dialog, 1045)->setChecked(true);
        QTRY_VERIFY(step.preview().page() != spaced);
        // 1046 closes the dialog and keeps the values it set.
        click(dialog, 1046);
      }};
      click(&step, 1040);
      QCOMPARE(script.left(), 0);
    }
    QCOMPARE(std::make_tuple(step.picture.lineSpacing, step.picture.charSpacing,
                             step.picture.paragraphIndent, step.picture.lineRules),
             std::make_tuple(6, 2, 3, true));
    {
      ModalScript script{[&](QWidget* dialog) {
        // The dialog opens with the values stored the last time it was closed.
        QCOMPARE(byId<QSpinBox>(dialog, 1041)->value(), 6);
        byId<QSpinBox>(dialog, 1041)->setValue(0);
        byId<QCheckBox>(dialog, 1043)->setChecked(false);
        QVERIFY(!byId<QSpinBox>(dialog, 1044)->isEnabled());
        // 1047 closes the dialog and takes back every change made while it was open.
        click(dialog, 1047);
      }};
      click(&step, 1040);
    }
    QCOMPARE(std::make_tuple(step.picture.lineSpacing, step.picture.paragraphIndent),
             std::make_tuple(6, 3));
    MessageRecorder messages;
    // Reading the step's own fields leaves the typesetting values alone.
    QVERIFY(step.readControls());
    QCOMPARE(step.picture.lineSpacing, 6);
  }

  // 繁简转换 converts the pages, not the text: the preview of a traditional
  // text converted is the preview of its simplified twin.
  void theConversionChoiceConvertsThePreview() {
    // A simplified text and its traditional twin: the converted preview of the second must equal
    // the first pixel for pixel.
    folio::PictureStep simplified(
        std::make_shared<folio::TextLineSource>(gbk("第一回\n甄士隐梦幻识通灵，皇后之后头发。")));
    simplified.show();
    QTRY_VERIFY(!simplified.preview().page().isNull());
    const QImage expected = simplified.preview().page();
    folio::PictureStep step(
        std::make_shared<folio::TextLineSource>(gbk("第一回\n甄士隱夢幻識通靈，皇后之後頭髮。")));
    step.show();
    QTRY_VERIFY(!step.preview().page().isNull());
    QVERIFY(step.preview().page() != expected);
    ModalScript script{[&](QWidget* dialog) {
      auto* box = byId<QComboBox>(dialog, 1048);
      QCOMPARE(box->currentText(), QStringLiteral("不转换"));
      QCOMPARE(box->itemText(1), QStringLiteral("繁体→简体"));
      QCOMPARE(box->itemText(2), QStringLiteral("简体→繁体"));
      // Index 1 is 繁体→简体, stored in the settings as "t2s".
      box->setCurrentIndex(1);
      QTRY_COMPARE(step.preview().page(), expected);
      click(dialog, 1046);
    }};
    click(&step, 1040);
    QCOMPARE(script.left(), 0);
    QCOMPARE(step.picture.conversion, std::string("t2s"));
  }

  // 竖排 sets the preview in columns at once and the book with it.
  void theVerticalChoiceTurnsThePreviewIntoColumns() {
    folio::PictureStep step(std::make_shared<folio::TextLineSource>(
        gbk("第一回\n甄士隐梦幻识通灵，贾雨村风尘怀闺秀。")));
    step.show();
    QTRY_VERIFY(!step.preview().page().isNull());
    const QImage rows = step.preview().page();
    ModalScript script{[&](QWidget* dialog) {
      // Box 1049 turns on vertical setting, and the preview changes while the dialog is still
      // open.
      byId<QCheckBox>(dialog, 1049)->setChecked(true);
      QTRY_VERIFY(step.preview().page() != rows);
      click(dialog, 1046);
    }};
    click(&step, 1040);
    QCOMPARE(script.left(), 0);
    QVERIFY(step.picture.vertical);
  }

  // The chapters' choices: each chapter on a new page shows in the
  // preview, and a pattern of the user's own counts its chapters
  // under the preview at once; one that is no regular expression says why
  // and cannot be taken.
  void theTypesettingDialogSetsTheChapterChoices() {
    auto lines = std::make_shared<folio::TextLineSource>(
        gbk("书名\n第一回 开篇\n卷一 起\n正文\n第二回 续篇\n卷二 终\n正文"));
    folio::PictureStep step(lines, lines);
    step.show();
    QTRY_COMPARE(byId<QLabel>(&step, 1022)->text().left(4), QStringLiteral("找到 2"));
    QTRY_VERIFY(!step.preview().page().isNull());
    const QImage runOn = step.preview().page();
    ModalScript script{[&](QWidget* dialog) {
      // The first page ends where the first chapter begins.
      byId<QCheckBox>(dialog, 1050)->setChecked(true);
      QTRY_VERIFY(step.preview().page() != runOn);
      byId<QCheckBox>(dialog, 1051)->setChecked(true);
      auto* pattern = byId<QLineEdit>(dialog, 1052);
      pattern->setText(QStringLiteral("^卷"));
      QTRY_COMPARE(byId<QLabel>(&step, 1022)->toolTip(),
                   QStringLiteral("找到 2 章：卷一 起、卷二 终"));
      // An unbalanced parenthesis makes the pattern invalid. 1046 is disabled and label 1053 shows
      // why, until a valid pattern is typed.
      pattern->setText(QStringLiteral("^卷("));
      QVERIFY(!byId<QPushButton>(dialog, 1046)->isEnabled());
      QVERIFY(byId<QLabel>(dialog, 1053)->isVisibleTo(dialog));
      QVERIFY(
          byId<QLabel>(dialog, 1053)->text().startsWith(QStringLiteral("不是有效的正则表达式")));
      pattern->setText(QStringLiteral("^卷[一二]"));
      QVERIFY(byId<QPushButton>(dialog, 1046)->isEnabled());
      QVERIFY(!byId<QLabel>(dialog, 1053)->isVisibleTo(dialog));
      click(dialog, 1046);
    }};
    click(&step, 1040);
    QCOMPARE(script.left(), 0);
    QCOMPARE(std::make_tuple(step.picture.chapterNewPage, step.picture.contents,
                             step.picture.chapterPattern),
             std::make_tuple(true, true, std::string("^卷[一二]")));
  }

  // The options are off in a new wizard, and the dialog starts from them.
  void theTypesettingStartsOff() {
    const folio::PictureStep step;
    // A new step starts with every typesetting option off, and the indent left to the text's own.
    QCOMPARE(std::make_tuple(
                 step.picture.lineSpacing, step.picture.charSpacing, step.picture.paragraphIndent,
                 step.picture.lineRules, step.picture.conversion, step.picture.vertical,
                 step.picture.chapterNewPage, step.picture.contents, step.picture.chapterPattern),
             std::make_tuple(0, 0, folio::kTextsOwnIndent, false, std::string(), false, false,
                             false, std::string()));
    folio::TypesettingDialog dialog(step.picture, nullptr);
    folio::PictureSettings read = step.picture;
    // A dialog closed without changes gives back exactly the settings it started from.
    dialog.applyTo(read);
    QCOMPARE(read, step.picture);
    // The indent spin box starts disabled because its enabling box starts unchecked.
    QVERIFY(!byId<QSpinBox>(&dialog, 1044)->isEnabled());
  }

  // A phone's 240 × 320: the layout keeps its 20 characters a row, and the
  // preview says what the picture cuts off them and what would hold them.
  void thePreviewTellsWhatThePictureCutsOffTheCharacters() {
    auto lines = std::make_shared<folio::TextLineSource>(gbk("第一回 甄士隐梦幻识通灵"));
    folio::PictureStep step(lines);
    step.show();
    QCOMPARE(step.preview().hint(), QString());
    setText(&step, 1000, QStringLiteral("240"));
    setText(&step, 1001, QStringLiteral("320"));
    QTRY_COMPARE(step.preview().page().size(), QSize(240, 320));
    // The last character of a row ends at 3 + 20 × 12 = 243, 3 pixels past 240. A width of 243 or
    // a left offset of 0 would hold it.
    QCOMPARE(step.preview().hint(),
             QStringLiteral("注意：每行最后一个字有 3 像素落在图片右边之外；图片宽度改为 243 "
                            "像素或文字左边距改为 0 可以放下。"));
    setText(&step, 1001, QStringLiteral("240"));
    // At a height of 240 the last row also overruns by 3 pixels; its note is added after a line
    // break.
    QTRY_VERIFY(step.preview().hint().contains(QStringLiteral("\n注意：每页最后一行字有 3 像素")));
    setText(&step, 1011, QStringLiteral("0"));
    setText(&step, 1012, QStringLiteral("0"));
    // With both offsets at 0 the rows and columns fit, and the hint goes away.
    QTRY_COMPARE(step.preview().hint(), QString());
    setText(&step, 1011, QStringLiteral("500"));
    // An offset of 500 is out of range. The preview then reports a problem, draws no page and
    // gives no hint.
    QTRY_VERIFY(!step.preview().problem().isEmpty());
    QCOMPARE(step.preview().hint(), QString());  // no page, no hint
  }
};

FOLIO_GUI_TEST_MAIN(WizardStepsTest)
#include "WizardStepsTest.moc"
