/*
 * Builds the 排版 dialog from a PictureSettings, emits changed on each edit so the caller can redraw
 * its preview, and writes the values back with applyTo. Two inputs are held back when refused. A
 * chapter pattern that CheckChapterPattern rejects disables 确定 and never reaches lastPattern_. A
 * conversion that CheckConversion rejects is undone to lastConversion_. applyTo therefore gives
 * only values that passed these checks, or the ones the dialog started with.
 */
#include "wizard/TypesettingDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "engine/settings/BookDefaults.h"
#include "engine/text/Chapters.h"
#include "engine/text/Conversions.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/WizardStep.h"

namespace folio {

namespace {

// One id per control, handed to withId; they run from 1041 to 1053 without repeats.
constexpr int kLineSpacingId = 1041;
constexpr int kCharSpacingId = 1042;
constexpr int kEvenIndentId = 1043;
constexpr int kIndentId = 1044;
constexpr int kLineRulesId = 1045;
constexpr int kOkId = 1046;
constexpr int kCancelId = 1047;
constexpr int kConversionId = 1048;
constexpr int kVerticalId = 1049;
constexpr int kChapterNewPageId = 1050;
constexpr int kContentsId = 1051;
constexpr int kChapterPatternId = 1052;
constexpr int kPatternProblemId = 1053;

// An indent shown before the user asked for one: the one most Chinese
// books use.
constexpr int kUsualIndent = 2;

}  // namespace

TypesettingDialog::TypesettingDialog(const PictureSettings& picture, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("排版"));
  const QString pixels = QStringLiteral(" 像素");
  lineSpacing_ = addSpin(kLineSpacingId, kLineSpacingRange.min, kLineSpacingRange.max,
                         picture.lineSpacing, pixels);
  charSpacing_ = addSpin(kCharSpacingId, kCharSpacingRange.min, kCharSpacingRange.max,
                         picture.charSpacing, pixels);
  // kTextsOwnIndent means no even indent. The box then starts unchecked and the spin shows
  // kUsualIndent (2), so ticking the box offers 2 instead of the sentinel.
  const bool even = picture.paragraphIndent != kTextsOwnIndent;
  evenIndent_ = withId(new QCheckBox(QStringLiteral("统一段首缩进"), this), kEvenIndentId);
  evenIndent_->setChecked(even);
  indent_ = addSpin(kIndentId, kParagraphIndentRange.min, kParagraphIndentRange.max,
                    even ? picture.paragraphIndent : kUsualIndent, QStringLiteral(" 格"));
  indent_->setEnabled(even);
  lineRules_ = withId(new QCheckBox(QStringLiteral("标点避头尾"), this), kLineRulesId);
  lineRules_->setChecked(picture.lineRules);
  lineRules_->setToolTip(QStringLiteral(
      "行首不放句号、逗号、右引号等，行尾不放左引号、左括号等，破折号和省略号不拆开"));

  vertical_ = withId(new QCheckBox(QStringLiteral("竖排"), this), kVerticalId);
  vertical_->setChecked(picture.vertical);
  vertical_->setToolTip(
      QStringLiteral("从上往下成列，列从右往左；文字左边距成为第一列到图片右边的距离"));

  conversion_ = makeConversionBox(picture.conversion);

  chapterNewPage_ = withId(new QCheckBox(QStringLiteral("每章另起一页"), this), kChapterNewPageId);
  chapterNewPage_->setChecked(picture.chapterNewPage);
  chapterNewPage_->setToolTip(QStringLiteral("每章从新的一页开始，上一页在上一章的文字结束处结束"));
  contents_ = withId(new QCheckBox(QStringLiteral("目录页"), this), kContentsId);
  contents_->setChecked(picture.contents);
  contents_->setToolTip(
      QStringLiteral("书的最前面加上列出各章和它们页码的页（页码算上目录页）；没找到章节就不加"));
  chapterPattern_ = withId(new QLineEdit(QString::fromStdString(picture.chapterPattern), this),
                           kChapterPatternId);
  chapterPattern_->setPlaceholderText(QStringLiteral("空着就用内置规则"));
  chapterPattern_->setToolTip(
      QStringLiteral("认章节标题的正则表达式（ECMAScript 语法，对整行按字匹配，最多 40 个字的行），"
                     "例如 ^卷[一二三四五六七八九十]+；空着就用内置的规则"));
  patternProblem_ = withId(new QLabel(this), kPatternProblemId);
  patternProblem_->setWordWrap(true);
  patternProblem_->hide();
  // Until a checked pattern is typed, applyTo hands back the pattern the dialog was given. The
  // field's textChanged is connected only at the end of the constructor, so filling it here
  // triggers no check.
  lastPattern_ = picture.chapterPattern;

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("行距"), lineSpacing_);
  form->addRow(QStringLiteral("字距"), charSpacing_);
  auto* indentRow = new QHBoxLayout;
  indentRow->addWidget(evenIndent_);
  indentRow->addWidget(indent_);
  indentRow->addStretch();
  form->addRow(indentRow);
  form->addRow(new QLabel(QStringLiteral("（段首缩进只在勾选“每段另起一行”时起作用）"), this));
  form->addRow(lineRules_);
  form->addRow(vertical_);
  form->addRow(QStringLiteral("繁简转换"), conversion_);
  auto* chapterRow = new QHBoxLayout;
  chapterRow->addWidget(chapterNewPage_);
  chapterRow->addWidget(contents_);
  chapterRow->addStretch();
  form->addRow(chapterRow);
  form->addRow(QStringLiteral("章节标题"), chapterPattern_);
  form->addRow(patternProblem_);
  auto* ok = withId(new QPushButton(QStringLiteral("确定"), this), kOkId);
  ok_ = ok;
  auto* cancel = withId(new QPushButton(QStringLiteral("取消"), this), kCancelId);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addLayout(buttons);
  // The problem label shows and hides, and the fixed size constraint keeps the dialog sized to its
  // hint, so it grows and shrinks with the label.
  column->setSizeConstraint(QLayout::SetFixedSize);

  // The toggle also emits changed, because applyTo swaps between the spin's value and
  // kTextsOwnIndent on it.
  connect(evenIndent_, &QCheckBox::toggled, indent_, &QWidget::setEnabled);
  connect(evenIndent_, &QCheckBox::toggled, this, &TypesettingDialog::changed);
  connect(lineRules_, &QCheckBox::toggled, this, &TypesettingDialog::changed);
  connect(vertical_, &QCheckBox::toggled, this, &TypesettingDialog::changed);
  // Routed through onChooseConversion instead of straight to changed, so a refused choice is never
  // announced.
  connect(conversion_, &QComboBox::currentIndexChanged, this,
          &TypesettingDialog::onChooseConversion);
  connect(chapterNewPage_, &QCheckBox::toggled, this, &TypesettingDialog::changed);
  connect(contents_, &QCheckBox::toggled, this, &TypesettingDialog::changed);
  connect(chapterPattern_, &QLineEdit::textChanged, this, &TypesettingDialog::onEditPattern);
}

// A pattern that is no regular expression says why under the field and
// cannot be taken; the preview keeps the last one that was.
void TypesettingDialog::onEditPattern() {
  const std::string pattern = chapterPattern_->text().toStdString();
  const std::optional<std::string> why = CheckChapterPattern(pattern);
  // While the field holds a refused pattern, only 取消 can close the dialog.
  ok_->setEnabled(!why);
  patternProblem_->setVisible(why.has_value());
  if (why) {
    patternProblem_->setText(
        QStringLiteral("不是有效的正则表达式：%1。").arg(QString::fromStdString(*why)));
    return;
  }
  // Only a pattern that passes is stored and announced; a refused one leaves the preview on the
  // previous pattern.
  lastPattern_ = pattern;
  emit changed();
}

// The two directions most readers want; folio-make offers OpenCC's regional
// variants as well, and a book set up with one of them keeps it here.
QComboBox* TypesettingDialog::makeConversionBox(const std::string& conversion) {
  auto* box = withId(new QComboBox(this), kConversionId);
  // Each item's data is the conversion id that applyTo writes; 不转换 carries an empty id.
  box->addItem(QStringLiteral("不转换"), QString());
  box->addItem(QStringLiteral("繁体→简体"), QStringLiteral("t2s"));
  box->addItem(QStringLiteral("简体→繁体"), QStringLiteral("s2t"));
  const QString current = QString::fromStdString(conversion);
  // findData matches on the id. For example, "t2s" gives index 1. Any other stored id gets a
  // fourth item with that id as its data, so applyTo writes it back unchanged.
  int index = box->findData(current);
  if (index < 0) {
    const Conversion* other = FindConversion(conversion);
    // FindConversion returning null leaves the raw id as the item's label.
    box->addItem(other ? QString::fromUtf8(other->meaning.data(), qsizetype(other->meaning.size()))
                       : current,
                 current);
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
  box->setToolTip(QStringLiteral("只转换图片上的字，编辑器里的文字不变"));
  // The starting choice is the one that a first refused choice falls back to.
  lastConversion_ = index;
  return box;
}

// A conversion whose files are missing is refused at once, with what to
// install, rather than when the book is started.
void TypesettingDialog::onChooseConversion() {
  // A default PictureSettings carries only the chosen conversion into the check.
  PictureSettings trial;
  trial.conversion = conversion_->currentData().toString().toStdString();
  if (const std::optional<SettingsError> refused = CheckConversion(trial)) {
    showWarning(this, QString::fromStdString(refused->message));
    // Without the blocker, setting the index would fire currentIndexChanged again and rerun this
    // slot. The blocker lifts at the end of this scope.
    const QSignalBlocker quiet(conversion_);
    conversion_->setCurrentIndex(lastConversion_);
    return;
  }
  lastConversion_ = conversion_->currentIndex();
  emit changed();
}

QSpinBox* TypesettingDialog::addSpin(int id, int min, int max, int value, const QString& suffix) {
  auto* spin = withId(new QSpinBox(this), id);
  // The range is set before the value, since a spin box clamps its value into the range it has at
  // that moment. The signal is connected last, so the starting value emits nothing.
  spin->setRange(min, max);
  spin->setValue(value);
  spin->setSuffix(suffix);
  connect(spin, &QSpinBox::valueChanged, this, &TypesettingDialog::changed);
  return spin;
}

void TypesettingDialog::applyTo(PictureSettings& picture) const {
  picture.lineSpacing = lineSpacing_->value();
  picture.charSpacing = charSpacing_->value();
  // Unticked, the sentinel is written whatever number the disabled spin still shows.
  picture.paragraphIndent = evenIndent_->isChecked() ? indent_->value() : kTextsOwnIndent;
  picture.lineRules = lineRules_->isChecked();
  picture.vertical = vertical_->isChecked();
  picture.conversion = conversion_->currentData().toString().toStdString();
  picture.chapterNewPage = chapterNewPage_->isChecked();
  picture.contents = contents_->isChecked();
  // This is the last pattern that passed, not the field's text.
  picture.chapterPattern = lastPattern_;
}

}  // namespace folio
