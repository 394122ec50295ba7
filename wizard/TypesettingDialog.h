#pragma once

#include <QDialog>

#include "engine/settings/BookSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace folio {

// 排版…, from step 3 of the make-book wizard: the spacing between rows and
// between characters, even paragraph indents and the punctuation rules at
// the edges of rows, vertical columns, and the conversion between traditional and simplified
// characters (the editor's text stays as it is: only the pages change), and
// what the book makes of its chapters: each on a new page, contents pages,
// the pattern of their headings.
// Each change is told at once, so that the step's
// preview follows it while the dialog is open.
class TypesettingDialog : public QDialog {
  Q_OBJECT

 public:
  // Starts from the typesetting values of `picture`.
  TypesettingDialog(const PictureSettings& picture, QWidget* parent);

  // The values the controls show, written into `picture`; the rest of it
  // stays.
  void applyTo(PictureSettings& picture) const;

 signals:
  void changed();

 private:
  QSpinBox* addSpin(int id, int min, int max, int value, const QString& suffix);
  QComboBox* makeConversionBox(const std::string& conversion);
  void onChooseConversion();
  void onEditPattern();

  QSpinBox* lineSpacing_;
  QSpinBox* charSpacing_;
  QCheckBox* evenIndent_;
  QSpinBox* indent_;
  QCheckBox* lineRules_;
  QCheckBox* vertical_;
  QComboBox* conversion_;
  QCheckBox* chapterNewPage_;
  QCheckBox* contents_;
  QLineEdit* chapterPattern_;
  QLabel* patternProblem_;
  QPushButton* ok_;
  // The pattern typed last that is a regular expression; empty for the
  // built-in rule.
  std::string lastPattern_;
  // The conversion chosen last that could be made: a choice OpenCC cannot
  // load goes back to it.
  int lastConversion_ = 0;
};

}  // namespace folio
