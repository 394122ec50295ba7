#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/settings/BookSettings.h"
#include "engine/settings/SettingsError.h"
#include "engine/text/LineSource.h"
#include "wizard/BookPages.h"
#include "wizard/FieldEdits.h"
#include "wizard/WizardStep.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace folio {

class PagePreview;

// Step 3 of the make-book wizard: how the pages look and how they are
// stored, with the book's first page drawn as the values would make it.
// 开始制作 ends the wizard and starts the run.
class PictureStep : public WizardStep {
  Q_OBJECT

 public:
  // `previewLines`: the start of the text, for the first page's preview.
  // `wholeText`: all of it, line by line, for the count of the book's pages.
  explicit PictureStep(std::shared_ptr<const LineSource> previewLines = nullptr,
                       std::shared_ptr<const LineSource> wholeText = nullptr);

  // The values the step shows and reads; the run's settings take them when
  // the wizard ends with 开始制作.
  PictureSettings picture;

  const PagePreview& preview() const { return *preview_; }
  // The deletion rules step 2 set, which the page count follows.
  void setRules(std::vector<DeleteRule> rules);

 protected:
  void exchangeData(DataExchange& exchange) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The rows of controls, made in the order in which Tab goes through them.
  QLayout* makeColorRow();
  // A label, a number, "Y" and a number in a row of `grid`.
  std::pair<QLineEdit*, QLineEdit*> addNumberPair(
      QGridLayout& grid, int row, const QString& label, int xId, int yId,
      DigitsOnlyEdit::Sign sign = DigitsOnlyEdit::Sign::kNone);
  void addFormatRow(QGridLayout& grid, int row);
  // 设备 and its presets, beside the picture's size they set.
  void addDeviceChoice(QGridLayout& grid, int row);
  QLayout* makeFolderRow();
  // 每段另起一行, and 排版… for the typesetting that goes with it.
  QLayout* makeParagraphRow();
  QLayout* makeOneFileRow();
  QLayout* makeButtonRow();
  // A number field that redraws the preview as it is typed in.
  QLineEdit* addNumberEdit(int id, DigitsOnlyEdit::Sign sign = DigitsOnlyEdit::Sign::kNone);
  void onChooseColor(ColorRef& color);
  void onChooseDevice(int index);
  void showDeviceOf(const PictureSettings* typed);
  void onTypesetting();
  void onChooseFont();
  void onChooseFontFile();
  void setFontFile(const std::string& file);
  void onStart();
  // What a run needs beyond the fields' own limits: a whole character cell,
  // an encoder for the format and an installed font. Told, with the focus on
  // the control to change, and false when one is missing.
  bool checkRunCanStart();
  // The control that sets a field the checks refuse; none for the book
  // folder, which step 1 sets.
  QWidget* controlFor(BookField field) const;
  void schedulePreview();
  std::optional<QString> readTypedNumbers(PictureSettings& typed) const;
  void updatePreview();
  void showChapters(const std::vector<std::string>& titles);

  QLineEdit* widthEdit_;
  QLineEdit* heightEdit_;
  QLineEdit* offsetXEdit_;
  QLineEdit* offsetYEdit_;
  QComboBox* deviceBox_;
  QComboBox* formatBox_;
  QCheckBox* pageNumbersBox_;
  QCheckBox* subfoldersBox_;
  QLineEdit* perFolderEdit_;
  QCheckBox* paragraphsBox_;
  QCheckBox* cbzBox_;
  QCheckBox* pdfBox_;
  QLabel* chaptersLabel_;
  QPushButton* fontButton_;
  QPushButton* fontFileButton_;
  QPushButton* typesettingButton_;
  PagePreview* preview_;
  QLabel* pageCountLabel_;
  BookPages bookPages_;
  std::vector<DeleteRule> rules_;
  QTimer* previewTimer_;
};

}  // namespace folio
