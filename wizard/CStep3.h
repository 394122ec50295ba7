#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/settings/BookSettings.h"
#include "engine/settings/SettingsError.h"
#include "engine/text/LineSource.h"
#include "wizard/WizardStep.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace folio {

class PagePreview;

// Step 3 of the make-book wizard: how the pages look and how they are
// stored, with the book's first page drawn as the values would make it.
// 开始制作 ends the wizard and starts the run.
class CStep3 : public WizardStep {
  Q_OBJECT

 public:
  // `previewLines`: the start of the text, for the first page's preview.
  explicit CStep3(std::shared_ptr<const LineSource> previewLines = nullptr);

  ColorRef textColor;
  ColorRef backgroundColor;
  LogFont fontSpec;
  // A font file of the user's own drawn instead of fontSpec's face; empty
  // unless 字体文件 chose one, and emptied again when 设置 chooses a font.
  std::string fontFile;
  std::int32_t imageWidth;
  std::int32_t imageHeight;
  std::int32_t textOffsetX;
  std::int32_t textOffsetY;
  std::string imageFormat;
  bool showPageNumbers;
  bool useSubfolders;
  std::int32_t imagesPerFolder;

  // The picture's values into the settings the run reads.
  void CopyInto(BookSettings& settings) const;

  const PagePreview& Preview() const { return *preview_; }

 protected:
  void ExchangeData(DataExchange& exchange) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PlaceControls();
  void OnChooseColor(ColorRef& color);
  void OnChooseFont();
  void OnChooseFontFile();
  void SetFontFile(const std::string& file);
  void OnStart();
  // What a run needs beyond the fields' own limits: a whole character cell,
  // an encoder for the format and an installed font. Told, with the focus on
  // the control to change, and false when one is missing.
  bool CheckRunCanStart();
  // The control that sets a field the checks refuse; none for the book
  // folder, which step 1 sets.
  QWidget* controlFor(BookField field) const;
  void SchedulePreview();
  void UpdatePreview();

  QLineEdit* widthEdit_;
  QLineEdit* heightEdit_;
  QLineEdit* offsetXEdit_;
  QLineEdit* offsetYEdit_;
  QComboBox* formatBox_;
  QCheckBox* pageNumbersBox_;
  QCheckBox* subfoldersBox_;
  QLineEdit* perFolderEdit_;
  QPushButton* fontButton_;
  QPushButton* fontFileButton_;
  PagePreview* preview_;
  QTimer* previewTimer_;
};

}  // namespace folio
