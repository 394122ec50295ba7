/*
 * Sets how pages look and how they are stored, with every field starting from DefaultBookSettings.
 * A change to a number field, the page-number box, a colour, a font or a font file restarts a 60
 * ms single-shot timer, so a burst of edits redraws the first-page preview once. UpdatePreview
 * takes the live control text without refusing anything. 开始制作 reads the controls, checks the whole
 * settings against the font that would be made, and leaves only when nothing is refused. CopyInto
 * is the path from the fields to BookSettings, and both the preview and the check use it.
 */
#include "wizard/CStep3.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "engine/font/Font.h"
#include "engine/font/FontFace.h"
#include "engine/run/MakeBook.h"
#include "engine/settings/BookDefaults.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/FieldEdits.h"
#include "wizard/LogFontConversion.h"
#include "wizard/PagePreview.h"

namespace folio {

namespace {

// The colour choosers of the program share one row of custom colours for
// as long as it runs; it starts white, whatever Qt kept from elsewhere.
void StartCustomColorsWhite() {
  // The function-local static runs its lambda once per program run, so later CStep3 objects keep
  // any custom colours the user has added.
  static const bool started = [] {
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
      QColorDialog::setCustomColor(i, Qt::white);
    }
    return true;
  }();
  (void)started;
}

// Only red, green and blue pass between the two forms; QColor's alpha is dropped.
QColor ToQColor(ColorRef color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

ColorRef FromQColor(const QColor& color) {
  // QColor components lie in 0..255, so the byte casts lose nothing.
  return Rgb(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()));
}

// The font files FreeType draws, in an open chooser that starts where the
// last one was found.
QString ChooseFontFile(QWidget* parent, const QString& last) {
  QFileDialog dialog(parent, QStringLiteral("字体文件"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("字体文件 (*.ttf *.otf *.ttc *.otc *.TTF *.OTF *.TTC)"),
                         QStringLiteral("所有文件 (*)")});
  // Selecting the last file's full path opens the chooser in that file's folder.
  if (!last.isEmpty()) dialog.selectFile(last);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

// Items follow kOfferedImageFormats in order; NoInsert keeps typed formats out of the list.
QComboBox* MakeFormatBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string_view format : kOfferedImageFormats) box->addItem(FromCp936(format));
  return box;
}

}  // namespace

CStep3::CStep3(std::shared_ptr<const LineSource> previewLines)
    : WizardStep(QStringLiteral("第三步——图像设置"), 376, 158,
                 QStringLiteral("Microsoft Sans Serif")) {
  const BookSettings defaults = DefaultBookSettings();
  textColor = defaults.textColor;
  backgroundColor = defaults.backgroundColor;
  fontSpec = defaults.fontSpec;
  imageWidth = defaults.imageWidth;
  imageHeight = defaults.imageHeight;
  textOffsetX = defaults.textOffsetX;
  textOffsetY = defaults.textOffsetY;
  imageFormat = defaults.imageFormat;
  showPageNumbers = defaults.showPageNumbers;
  useSubfolders = defaults.useSubfolders;
  imagesPerFolder = defaults.imagesPerFolder;
  // Called on each construction, but the colours are set only the first time.
  StartCustomColorsWhite();
  preview_ = new PagePreview(std::move(previewLines), this);
  previewTimer_ = new QTimer(this);
  // Being single-shot, each start() pushes the timeout back by the full interval instead of
  // queuing more redraws.
  previewTimer_->setSingleShot(true);
  previewTimer_->setInterval(60);
  connect(previewTimer_, &QTimer::timeout, this, &CStep3::UpdatePreview);
  PlaceControls();
}

void CStep3::showEvent(QShowEvent* event) {
  WizardStep::showEvent(event);
  // Redraws on every show, since the fields may have changed while another step was showing.
  UpdatePreview();
}

void CStep3::PlaceControls() {
  Place(new QLabel(QStringLiteral("背景颜色"), this), 0, 7, 20, 33, 8);
  connect(AddButton(QStringLiteral("设置"), 1003, 42, 18, 27, 14), &QPushButton::clicked, this,
          [this] { OnChooseColor(backgroundColor); });
  Place(new QLabel(QStringLiteral("文字颜色"), this), 0, 90, 20, 33, 8);
  connect(AddButton(QStringLiteral("设置"), 1004, 126, 17, 27, 14), &QPushButton::clicked, this,
          [this] { OnChooseColor(textColor); });
  Place(new QLabel(QStringLiteral("字体设置"), this), 0, 174, 20, 33, 8);
  fontButton_ = AddButton(QStringLiteral("设置"), 1005, 210, 17, 27, 14);
  connect(fontButton_, &QPushButton::clicked, this, &CStep3::OnChooseFont);

  // Each number field, perFolderEdit_ included, schedules a preview as its text changes, even
  // though the preview uses only four of them.
  auto addNumberEdit = [this](int id, int x, int y) {
    auto* edit = new DigitsOnlyEdit(this);
    Place(edit, id, x, y, 40, 14);
    connect(edit, &QLineEdit::textChanged, this, &CStep3::SchedulePreview);
    return edit;
  };
  Place(new QLabel(QStringLiteral("图片尺寸: X "), this), 0, 7, 47, 44, 8);
  widthEdit_ = addNumberEdit(1000, 50, 45);
  Place(new QLabel(QStringLiteral("Y"), this), 0, 104, 47, 8, 8);
  heightEdit_ = addNumberEdit(1001, 117, 45);
  Place(new QLabel(QStringLiteral("文字偏移: X "), this), 0, 7, 72, 40, 8);
  offsetXEdit_ = addNumberEdit(1011, 50, 70);
  Place(new QLabel(QStringLiteral("Y"), this), 0, 104, 72, 8, 8);
  offsetYEdit_ = addNumberEdit(1012, 117, 70);
  Place(new QLabel(QStringLiteral("图片存储格式"), this), 0, 7, 95, 46, 8);
  formatBox_ = MakeFormatBox(this);
  Place(formatBox_, 1006, 59, 93, 31, 14);
  pageNumbersBox_ = new QCheckBox(QStringLiteral("显示页码"), this);
  Place(pageNumbersBox_, 1013, 104, 94, 46, 10);
  // Only the page-number box schedules a redraw; the subfolder box does not change how a page
  // looks.
  connect(pageNumbersBox_, &QCheckBox::toggled, this, &CStep3::SchedulePreview);
  subfoldersBox_ = new QCheckBox(QStringLiteral("使用子文件夹，每个文件存储图片："), this);
  Place(subfoldersBox_, 1014, 7, 117, 127, 10);
  perFolderEdit_ = addNumberEdit(1015, 134, 115);
  Place(new QLabel(QStringLiteral("张"), this), 0, 182, 118, 9, 8);

  connect(AddButton(QStringLiteral("上一步"), 1007, 67, 137, 50, 14), &QPushButton::clicked, this,
          [this] { Leave(true, false, true); });
  connect(AddButton(QStringLiteral("开始制作"), 1008, 126, 137, 50, 14), &QPushButton::clicked,
          this, &CStep3::OnStart);
  connect(AddButton(QStringLiteral("取消"), 1009, 187, 137, 50, 14), &QPushButton::clicked, this,
          [this] { Leave(false, false, false); });
  // The tooltip of this button shows the font file in use, set by SetFontFile.
  fontFileButton_ = AddButton(QStringLiteral("字体文件…"), 1016, 7, 137, 50, 14);
  connect(fontFileButton_, &QPushButton::clicked, this, &CStep3::OnChooseFontFile);

  Place(new QLabel(QStringLiteral("第一页预览"), this), 0, 250, 7, 100, 8);
  Place(preview_, 0, 250, 17, 119, 134);
}

void CStep3::CopyInto(BookSettings& settings) const {
  settings.textColor = textColor;
  settings.backgroundColor = backgroundColor;
  settings.fontSpec = fontSpec;
  settings.fontFile = fontFile;
  settings.imageWidth = imageWidth;
  settings.imageHeight = imageHeight;
  settings.textOffsetX = textOffsetX;
  settings.textOffsetY = textOffsetY;
  settings.imageFormat = imageFormat;
  settings.showPageNumbers = showPageNumbers;
  settings.useSubfolders = useSubfolders;
  settings.imagesPerFolder = imagesPerFolder;
}

void CStep3::ExchangeData(DataExchange& exchange) {
  exchange.Integer(widthEdit_, imageWidth, kImageSizeRange);
  exchange.Integer(heightEdit_, imageHeight, kImageSizeRange);
  exchange.Integer(offsetXEdit_, textOffsetX, kTextOffsetRange);
  exchange.Integer(offsetYEdit_, textOffsetY, kTextOffsetRange);
  exchange.Text(formatBox_, imageFormat, kMaxImageFormatBytes);
  exchange.Check(pageNumbersBox_, showPageNumbers);
  exchange.Check(subfoldersBox_, useSubfolders);
  exchange.Integer(perFolderEdit_, imagesPerFolder, kImagesPerFolderRange);
}

void CStep3::OnChooseColor(ColorRef& color) {
  const QColor chosen = QColorDialog::getColor(ToQColor(color), this, QStringLiteral("颜色"));
  // A cancelled chooser gives no colour, and the colour stays.
  if (!chosen.isValid()) return;
  color = FromQColor(chosen);
  SchedulePreview();
}

void CStep3::OnChooseFont() {
  QFont initial = ToQFont(fontSpec);
  // A Windows name such as 宋体 is no family here: the chooser opens on the
  // family the pages are really drawn with.
  if (!QFontDatabase::hasFamily(initial.family())) {
    if (const auto face = FontFace::Open(fontSpec)) {
      initial.setFamily(QString::fromStdString((*face)->Family()));
    }
  }
  bool chosen = false;
  const QFont font = QFontDialog::getFont(&chosen, initial, this, QStringLiteral("字体"));
  // A cancelled dialog leaves the font and any font file as they were.
  if (!chosen) return;
  fontSpec = FromQFont(font, fontSpec);
  // Choosing a font in the dialog drops any font file, so the spec's own face is drawn from then
  // on.
  SetFontFile({});
  SchedulePreview();
}

// A font of the user's own that is not installed: its file is drawn with,
// at the size and style 设置 chose, the installed fonts filling in what it
// lacks. A file that is no font is refused and the font stays.
void CStep3::OnChooseFontFile() {
  const QString path = ChooseFontFile(this, QString::fromStdString(fontFile));
  if (path.isEmpty()) return;
  const std::string file = path.toStdString();
  // Builds the font from the current spec and the new file before taking the file, so a failure
  // leaves fontFile unchanged.
  if (const Result<Font> font = MakeFont(fontSpec, file); !font) {
    ShowWarning(this, QString::fromStdString(font.GetError().message));
    return;
  }
  SetFontFile(file);
  SchedulePreview();
}

void CStep3::SetFontFile(const std::string& file) {
  fontFile = file;
  fontFileButton_->setToolTip(QString::fromStdString(file));
}

void CStep3::OnStart() {
  // The controls are read first so the check sees the typed values; a refusal in either stops
  // before leaving.
  if (!ReadControls() || !CheckRunCanStart()) return;
  Leave(true, true, false);
}

bool CStep3::CheckRunCanStart() {
  // Starts from the defaults so that any setting CopyInto does not touch still holds its default
  // value.
  BookSettings settings = DefaultBookSettings();
  CopyInto(settings);
  const std::optional<SettingsError> refused =
      CheckBookSettings(settings, MakeFont(fontSpec, fontFile));
  if (!refused) return true;
  ShowWarning(this, QString::fromStdString(refused->message));
  // For the book folder controlFor gives null, so only the warning is shown.
  if (QWidget* control = controlFor(refused->field)) control->setFocus();
  return false;
}

QWidget* CStep3::controlFor(BookField field) const {
  switch (field) {
    case BookField::kImageSize:
      return widthEdit_;
    case BookField::kFont:
      return fontButton_;
    case BookField::kImageFormat:
      return formatBox_;
    case BookField::kBookFolder:
      return nullptr;  // step 1's
  }
  // Reached only for a value outside the listed enumerators.
  return nullptr;
}

// Restarts the timer even when it is already running.
void CStep3::SchedulePreview() { previewTimer_->start(); }

void CStep3::UpdatePreview() {
  // Colours, font and font file come straight from the fields, which the choosers set directly.
  BookSettings settings = DefaultBookSettings();
  CopyInto(settings);
  // The preview follows the fields as they are typed, without the refusals
  // that reading them brings.
  const struct {
    QLineEdit* edit;
    std::int32_t* value;
    IntRange range;
    const char* name;
  } numbers[] = {
      {widthEdit_, &settings.imageWidth, kImageSizeRange, "图片宽度"},
      {heightEdit_, &settings.imageHeight, kImageSizeRange, "图片高度"},
      {offsetXEdit_, &settings.textOffsetX, kTextOffsetRange, "文字偏移 X"},
      {offsetYEdit_, &settings.textOffsetY, kTextOffsetRange, "文字偏移 Y"},
  };
  // An empty field is skipped and keeps the value from CopyInto, that is, the last read value or
  // the default. For example, width "800px" draws with 800, while "abc" or a number out of range
  // shows the problem in place of a page.
  for (const auto& number : numbers) {
    if (number.edit->text().isEmpty()) continue;
    const std::optional<std::int32_t> value = LeadingInteger(number.edit->text());
    if (!value || !number.range.Contains(*value)) {
      preview_->ShowProblem(QStringLiteral("%1应为 %2 到 %3 之间的整数。")
                                .arg(QString::fromUtf8(number.name))
                                .arg(number.range.min)
                                .arg(number.range.max));
      return;
    }
    *number.value = *value;
  }
  // The box is read live, as the number fields are; other checked state comes from the last read.
  settings.showPageNumbers = pageNumbersBox_->isChecked();
  preview_->ShowPage(settings);
}

}  // namespace folio
