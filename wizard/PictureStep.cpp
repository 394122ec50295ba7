#include "wizard/PictureStep.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

#include "engine/font/Font.h"
#include "engine/font/FontFace.h"
#include "engine/run/MakeBook.h"
#include "engine/settings/BookDefaults.h"
#include "engine/settings/DevicePresets.h"
#include "engine/text/Conversions.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/ControlWidths.h"
#include "wizard/FieldEdits.h"
#include "wizard/LogFontConversion.h"
#include "wizard/PagePreview.h"
#include "wizard/TypesettingDialog.h"

namespace folio {

namespace {

// The colour choosers of the program share one row of custom colours for
// as long as it runs; it starts white, whatever Qt kept from elsewhere.
void startCustomColorsWhite() {
  static const bool started = [] {
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
      QColorDialog::setCustomColor(i, Qt::white);
    }
    return true;
  }();
  (void)started;
}

QColor toQColor(ColorRef color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

ColorRef fromQColor(const QColor& color) {
  return Rgb(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()));
}

// The font files FreeType draws, in an open chooser that starts where the
// last one was found.
QString chooseFontFile(QWidget* parent, const QString& last) {
  QFileDialog dialog(parent, QStringLiteral("字体文件"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("字体文件 (*.ttf *.otf *.ttc *.otc *.TTF *.OTF *.TTC)"),
                         QStringLiteral("所有文件 (*)")});
  if (!last.isEmpty()) dialog.selectFile(last);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

// First the entry that sets nothing, for values of the user's own; then
// each preset, its index as the item's data.
QComboBox* makeDeviceBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItem(QStringLiteral("（自定义）"), -1);
  const std::span<const DevicePreset> presets = DevicePresets();
  for (std::size_t i = 0; i < presets.size(); ++i) {
    const DevicePreset& preset = presets[i];
    box->addItem(QStringLiteral("%1 %2×%3")
                     .arg(QString::fromUtf8(preset.label.data(), qsizetype(preset.label.size())))
                     .arg(preset.width)
                     .arg(preset.height),
                 int(i));
  }
  return box;
}

QComboBox* makeFormatBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string_view format : kOfferedImageFormats)
    box->addItem(QString::fromUtf8(format.data(), qsizetype(format.size())));
  return box;
}

// Qt's chooser shows "AaBbYyZz", which says little of a face for Chinese
// pages. Its sample is a field it names; a chooser of the platform's own
// has none, and keeps its sample.
void showChineseSample(QFontDialog& chooser) {
  auto* sample = chooser.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
  if (!sample) return;
  sample->setText(QFontDatabase::writingSystemSample(QFontDatabase::SimplifiedChinese) +
                  QStringLiteral(" AaBbYyZz"));
}

// Room for six digits: more than the longest number a field takes ("-100",
// "6000"), and about as wide as the fields always were.
constexpr int kNumberDigits = 6;

// The columns of the size, offset and format rows; the next one takes
// what width is left.
constexpr int kNumberColumns = 4;

}  // namespace

PictureStep::PictureStep(std::shared_ptr<const LineSource> previewLines,
                         std::shared_ptr<const LineSource> wholeText)
    : WizardStep(QStringLiteral("第三步——图像设置"), QStringLiteral("Microsoft Sans Serif")),
      picture(DefaultBookSettings().Picture()),
      bookPages_(std::move(wholeText)) {
  startCustomColorsWhite();
  preview_ = new PagePreview(std::move(previewLines), this);
  previewTimer_ = new QTimer(this);
  previewTimer_->setSingleShot(true);
  previewTimer_->setInterval(60);
  connect(previewTimer_, &QTimer::timeout, this, &PictureStep::updatePreview);

  // The values on the left, their rows spread over the preview's height as
  // they always were; size, offset and format in columns: the labels, the
  // first values, the "Y"s and the second values.
  auto* values = new QGridLayout;
  values->setColumnStretch(kNumberColumns, 1);
  values->addLayout(makeColorRow(), 0, 0, 1, -1);
  std::tie(widthEdit_, heightEdit_) =
      addNumberPair(*values, 2, QStringLiteral("图片尺寸: X "), 1000, 1001);
  addDeviceChoice(*values, 2);
  std::tie(offsetXEdit_, offsetYEdit_) = addNumberPair(
      *values, 4, QStringLiteral("文字偏移: X "), 1011, 1012, DigitsOnlyEdit::Sign::kLeadingMinus);
  addFormatRow(*values, 6);
  values->addLayout(makeFolderRow(), 8, 0, 1, -1);
  values->addLayout(makeParagraphRow(), 10, 0, 1, -1);
  cbzBox_ = withId(new QCheckBox(QStringLiteral("打包成 CBZ 文件"), this), 1018);
  values->addWidget(cbzBox_, 12, 0, 1, -1);
  values->addLayout(makeButtonRow(), 14, 0, 1, -1);
  for (int gap = 1; gap < values->rowCount(); gap += 2) {
    values->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), gap, 0);
  }
  auto* previewColumn = new QVBoxLayout;
  previewColumn->addWidget(new QLabel(QStringLiteral("第一页预览"), this));
  previewColumn->addWidget(preview_, 1);
  pageCountLabel_ = withId(new QLabel(this), 1021);
  previewColumn->addWidget(pageCountLabel_);
  auto* columns = new QHBoxLayout(this);
  columns->setSizeConstraint(QLayout::SetFixedSize);
  columns->addLayout(values);
  columns->addLayout(previewColumn);
}

void PictureStep::showEvent(QShowEvent* event) {
  WizardStep::showEvent(event);
  updatePreview();
}

QLayout* PictureStep::makeColorRow() {
  auto* row = new QHBoxLayout;
  const auto addChooser = [this, row](const QString& label, int id) {
    if (row->count() != 0) row->addStretch();
    row->addWidget(new QLabel(label, this));
    QPushButton* button = addButton(QStringLiteral("设置"), id);
    row->addWidget(button);
    return button;
  };
  connect(addChooser(QStringLiteral("背景颜色"), 1003), &QPushButton::clicked, this,
          [this] { onChooseColor(picture.backgroundColor); });
  connect(addChooser(QStringLiteral("文字颜色"), 1004), &QPushButton::clicked, this,
          [this] { onChooseColor(picture.textColor); });
  fontButton_ = addChooser(QStringLiteral("字体设置"), 1005);
  connect(fontButton_, &QPushButton::clicked, this, &PictureStep::onChooseFont);
  return row;
}

std::pair<QLineEdit*, QLineEdit*> PictureStep::addNumberPair(QGridLayout& grid, int row,
                                                             const QString& label, int xId, int yId,
                                                             DigitsOnlyEdit::Sign sign) {
  grid.addWidget(new QLabel(label, this), row, 0);
  QLineEdit* x = addNumberEdit(xId, sign);
  grid.addWidget(x, row, 1);
  grid.addWidget(new QLabel(QStringLiteral("Y"), this), row, 2);
  QLineEdit* y = addNumberEdit(yId, sign);
  grid.addWidget(y, row, 3);
  return {x, y};
}

void PictureStep::addFormatRow(QGridLayout& grid, int row) {
  grid.addWidget(new QLabel(QStringLiteral("图片存储格式"), this), row, 0);
  formatBox_ = withId(makeFormatBox(this), 1006);
  grid.addWidget(formatBox_, row, 1);
  pageNumbersBox_ = withId(new QCheckBox(QStringLiteral("显示页码"), this), 1013);
  connect(pageNumbersBox_, &QCheckBox::toggled, this, &PictureStep::schedulePreview);
  grid.addWidget(pageNumbersBox_, row, 2, 1, 2);
}

void PictureStep::addDeviceChoice(QGridLayout& grid, int row) {
  auto* choice = new QHBoxLayout;
  choice->addStretch();
  choice->addWidget(new QLabel(QStringLiteral("设备"), this));
  deviceBox_ = withId(makeDeviceBox(this), 1020);
  // Chosen again after the fields were changed by hand, a device sets them
  // again.
  connect(deviceBox_, &QComboBox::activated, this, &PictureStep::onChooseDevice);
  choice->addWidget(deviceBox_);
  grid.addLayout(choice, row, kNumberColumns);
}

QLayout* PictureStep::makeFolderRow() {
  auto* row = new QHBoxLayout;
  subfoldersBox_ =
      withId(new QCheckBox(QStringLiteral("使用子文件夹，每个文件存储图片："), this), 1014);
  row->addWidget(subfoldersBox_);
  perFolderEdit_ = addNumberEdit(1015);
  row->addWidget(perFolderEdit_);
  row->addWidget(new QLabel(QStringLiteral("张"), this));
  row->addStretch();
  return row;
}

QLayout* PictureStep::makeParagraphRow() {
  auto* row = new QHBoxLayout;
  paragraphsBox_ = withId(new QCheckBox(QStringLiteral("每段另起一行"), this), 1017);
  connect(paragraphsBox_, &QCheckBox::toggled, this, &PictureStep::schedulePreview);
  row->addWidget(paragraphsBox_);
  row->addStretch();
  typesettingButton_ = addButton(QStringLiteral("排版…"), 1040);
  connect(typesettingButton_, &QPushButton::clicked, this, &PictureStep::onTypesetting);
  row->addWidget(typesettingButton_);
  return row;
}

// 字体文件… comes last for Tab, as it always did, but first in the row.
QLayout* PictureStep::makeButtonRow() {
  QPushButton* back = addButton(QStringLiteral("上一步"), 1007);
  QPushButton* start = addButton(QStringLiteral("开始制作"), 1008);
  QPushButton* cancel = addButton(QStringLiteral("取消"), 1009);
  fontFileButton_ = addButton(QStringLiteral("字体文件…"), 1016);
  connect(back, &QPushButton::clicked, this, [this] { leave(true, false, true); });
  connect(start, &QPushButton::clicked, this, &PictureStep::onStart);
  connect(cancel, &QPushButton::clicked, this, [this] { leave(false, false, false); });
  connect(fontFileButton_, &QPushButton::clicked, this, &PictureStep::onChooseFontFile);
  giveSameWidth({fontFileButton_, back, start, cancel});
  auto* row = new QHBoxLayout;
  for (QPushButton* button : {fontFileButton_, back, start, cancel}) row->addWidget(button);
  return row;
}

QLineEdit* PictureStep::addNumberEdit(int id, DigitsOnlyEdit::Sign sign) {
  auto* edit = withId(new DigitsOnlyEdit(this, sign), id);
  edit->setFixedWidth(widthForText(edit, QString(kNumberDigits, u'0')));
  connect(edit, &QLineEdit::textChanged, this, &PictureStep::schedulePreview);
  return edit;
}

void PictureStep::exchangeData(DataExchange& exchange) {
  exchange.integer(widthEdit_, picture.imageWidth, kImageSizeRange);
  exchange.integer(heightEdit_, picture.imageHeight, kImageSizeRange);
  exchange.integer(offsetXEdit_, picture.textOffsetX, kTextOffsetRange);
  exchange.integer(offsetYEdit_, picture.textOffsetY, kTextOffsetRange);
  exchange.text(formatBox_, picture.imageFormat, kMaxImageFormatBytes);
  exchange.check(pageNumbersBox_, picture.showPageNumbers);
  exchange.check(subfoldersBox_, picture.useSubfolders);
  exchange.integer(perFolderEdit_, picture.imagesPerFolder, kImagesPerFolderRange);
  exchange.check(paragraphsBox_, picture.keepParagraphs);
  exchange.check(cbzBox_, picture.cbz);
}

void PictureStep::onChooseColor(ColorRef& color) {
  const QColor chosen = QColorDialog::getColor(toQColor(color), this, QStringLiteral("颜色"));
  // A cancelled chooser gives no colour, and the colour stays.
  if (!chosen.isValid()) return;
  color = fromQColor(chosen);
  schedulePreview();
}

// The fields stay editable: a device only fills them, its font height goes
// to the font description as the font chooser's would, and its line
// spacing to the typesetting that 排版… shows.
void PictureStep::onChooseDevice(int index) {
  const int preset = deviceBox_->itemData(index).toInt();
  if (preset < 0) return;
  const DevicePreset& device = DevicePresets()[std::size_t(preset)];
  widthEdit_->setText(QString::number(device.width));
  heightEdit_->setText(QString::number(device.height));
  offsetXEdit_->setText(QString::number(device.offsetX));
  offsetYEdit_->setText(QString::number(device.offsetY));
  picture.fontSpec.lfHeight = device.fontHeight;
  picture.lineSpacing = device.lineSpacing;
  schedulePreview();
}

// The preview shows each value as it is chosen, so the dialog opens over
// the values at the left rather than over it; 取消 takes them all back.
void PictureStep::onTypesetting() {
  const PictureSettings before = picture;
  TypesettingDialog dialog(picture, this);
  dialog.move(mapToGlobal(QPoint(0, 0)));
  connect(&dialog, &TypesettingDialog::changed, this, [this, &dialog] {
    dialog.applyTo(picture);
    schedulePreview();
  });
  if (dialog.exec() != QDialog::Accepted) picture = before;
  schedulePreview();
}

void PictureStep::onChooseFont() {
  QFont initial = toQFont(picture.fontSpec);
  // A Windows name such as 宋体 is no family here: the chooser opens on the
  // family the pages are really drawn with.
  if (!QFontDatabase::hasFamily(initial.family())) {
    if (const auto face = FontFace::Open(picture.fontSpec)) {
      initial.setFamily(QString::fromStdString((*face)->Family()));
    }
  }
  QFontDialog chooser(initial, this);
  chooser.setWindowTitle(QStringLiteral("字体"));
  showChineseSample(chooser);
  if (chooser.exec() != QDialog::Accepted) return;
  picture.fontSpec = fromQFont(chooser.selectedFont(), picture.fontSpec);
  setFontFile({});
  schedulePreview();
}

// A font of the user's own that is not installed: its file is drawn with,
// at the size and style 设置 chose, the installed fonts filling in what it
// lacks. A file that is no font is refused and the font stays.
void PictureStep::onChooseFontFile() {
  const QString path = chooseFontFile(this, QString::fromStdString(picture.fontFile));
  if (path.isEmpty()) return;
  const std::string file = path.toStdString();
  if (const Result<Font> font = MakeFont(picture.fontSpec, file); !font) {
    showWarning(this, QString::fromStdString(font.GetError().message));
    return;
  }
  setFontFile(file);
  schedulePreview();
}

void PictureStep::setFontFile(const std::string& file) {
  picture.fontFile = file;
  fontFileButton_->setToolTip(QString::fromStdString(file));
}

void PictureStep::onStart() {
  if (!readControls() || !checkRunCanStart()) return;
  leave(true, true, false);
}

bool PictureStep::checkRunCanStart() {
  BookSettings settings = DefaultBookSettings();
  settings.Picture() = picture;
  std::optional<SettingsError> refused =
      CheckBookSettings(settings, MakeFont(picture.fontSpec, picture.fontFile));
  if (!refused) refused = CheckConversion(picture);
  if (!refused) return true;
  showWarning(this, QString::fromStdString(refused->message));
  if (QWidget* control = controlFor(refused->field)) control->setFocus();
  return false;
}

QWidget* PictureStep::controlFor(BookField field) const {
  switch (field) {
    case BookField::kImageSize:
      return widthEdit_;
    case BookField::kFont:
      return fontButton_;
    case BookField::kImageFormat:
      return formatBox_;
    case BookField::kBookFolder:
      return nullptr;  // step 1's
    case BookField::kConversion:
      return typesettingButton_;
  }
  return nullptr;
}

void PictureStep::schedulePreview() { previewTimer_->start(); }

// The choice names the device whose values the picture holds, and
// （自定义） for any others: it tells what the picture is made for.
void PictureStep::showDeviceOf(const PictureSettings* typed) {
  const DevicePreset* device = typed ? DevicePresetOf(*typed) : nullptr;
  deviceBox_->setCurrentIndex(device ? int(device - DevicePresets().data()) + 1 : 0);
}

// The numbers as they are typed, without the refusals that reading them
// brings; an empty field keeps its value. What is wrong with the first that
// holds no number in its range, if one does.
std::optional<QString> PictureStep::readTypedNumbers(PictureSettings& typed) const {
  const struct {
    QLineEdit* edit;
    std::int32_t* value;
    IntRange range;
    const char* name;
  } numbers[] = {
      {widthEdit_, &typed.imageWidth, kImageSizeRange, "图片宽度"},
      {heightEdit_, &typed.imageHeight, kImageSizeRange, "图片高度"},
      {offsetXEdit_, &typed.textOffsetX, kTextOffsetRange, "文字偏移 X"},
      {offsetYEdit_, &typed.textOffsetY, kTextOffsetRange, "文字偏移 Y"},
  };
  for (const auto& number : numbers) {
    if (number.edit->text().isEmpty()) continue;
    const std::optional<std::int32_t> value = leadingInteger(number.edit->text());
    if (!value || !number.range.Contains(*value)) {
      return QStringLiteral("%1应为 %2 到 %3 之间的整数。")
          .arg(QString::fromUtf8(number.name))
          .arg(number.range.min)
          .arg(number.range.max);
    }
    *number.value = *value;
  }
  return std::nullopt;
}

// The preview follows the fields as they are typed.
void PictureStep::updatePreview() {
  BookSettings settings = DefaultBookSettings();
  settings.Picture() = picture;
  const std::optional<QString> problem = readTypedNumbers(settings.Picture());
  showDeviceOf(problem ? nullptr : &settings.Picture());
  if (problem) {
    preview_->showProblem(*problem);
    pageCountLabel_->clear();
    return;
  }
  settings.showPageNumbers = pageNumbersBox_->isChecked();
  settings.keepParagraphs = paragraphsBox_->isChecked();
  preview_->showPage(settings);
  settings.rules = rules_;
  const std::optional<std::int32_t> pages = bookPages_.count(settings);
  pageCountLabel_->setText(pages ? QStringLiteral("约 %1 页").arg(*pages) : QString());
}

void PictureStep::setRules(std::vector<DeleteRule> rules) { rules_ = std::move(rules); }

}  // namespace folio
