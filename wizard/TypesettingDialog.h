#pragma once

#include <QDialog>

#include "engine/settings/BookSettings.h"

class QCheckBox;
class QSpinBox;

namespace folio {

// 排版…, from step 3 of the make-book wizard: the spacing between rows and
// between characters, even paragraph indents and the punctuation rules at
// the edges of rows. Each change is told at once, so that the step's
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

  QSpinBox* lineSpacing_;
  QSpinBox* charSpacing_;
  QCheckBox* evenIndent_;
  QSpinBox* indent_;
  QCheckBox* lineRules_;
};

}  // namespace folio
