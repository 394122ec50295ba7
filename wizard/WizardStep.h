#pragma once

#include <QDialog>
#include <QRect>

#include "wizard/DataExchange.h"

class QPushButton;

namespace folio {

// What the three steps of the make-book wizard share: how the user left the
// step, the exchange between its fields and controls, and the placement of
// its controls in dialog units.
//
// A step closes only through its own buttons. Esc and the close box mean
// 取消; Enter presses the focused button, if any, and never another one.
class WizardStep : public QDialog {
  Q_OBJECT

 public:
  // false: the user cancelled and the wizard ends; true: it goes on.
  bool proceed = false;
  // With proceed: true for the next step, false for the previous one.
  bool forward = false;

  // Puts the fields into the controls; a step does so each time it opens.
  void ShowFields();
  // Takes the controls into the fields; false when one refused its value.
  bool ReadControls();

  void reject() override;

 protected:
  // `width` × `height` dialog units, in the given typeface and point size.
  WizardStep(const QString& caption, int width, int height, const QString& fontFamily);

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  // The step's fields and controls, in the order they are read.
  virtual void ExchangeData(DataExchange& exchange) = 0;

  // Closes the step as its buttons do: `read` first takes the controls in,
  // and a refused value keeps the step open.
  void Leave(bool proceedTo, bool forwardTo, bool read);

  // Puts `widget`, named after its control id (0: no id), at a rectangle
  // given in dialog units.
  void Place(QWidget* widget, int id, int x, int y, int width, int height);
  QPushButton* AddButton(const QString& text, int id, int x, int y, int width, int height);
  QRect Pixels(int x, int y, int width, int height) const;

 private:
  double unitX_;
  double unitY_;
};

}  // namespace folio
