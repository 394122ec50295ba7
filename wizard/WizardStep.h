#pragma once

#include <QDialog>

#include "wizard/DataExchange.h"

class QPushButton;

namespace folio {

// What the three steps of the make-book wizard share: how the user left the
// step, the exchange between its fields and controls, its caption and font,
// and its buttons.
//
// A step closes only through its own buttons. Esc and the close box mean
// 取消; Enter presses the focused button, if any, and never another one.
//
// A step lays its controls out with Qt's layouts, so that each is as large
// as its text needs, and it keeps the size they give it.
class WizardStep : public QDialog {
  Q_OBJECT

 public:
  // false: the user cancelled and the wizard ends; true: it goes on.
  bool proceed = false;
  // With proceed: true for the next step, false for the previous one.
  bool forward = false;

  // Puts the fields into the controls; a step does so each time it opens.
  void showFields();
  // Takes the controls into the fields; false when one refused its value.
  bool readControls();

  void reject() override;
  void setVisible(bool visible) override;

 protected:
  // The caption and the typeface the step's texts are shown in.
  WizardStep(const QString& caption, const QString& fontFamily);

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  // The step's fields and controls, in the order they are read.
  virtual void exchangeData(DataExchange& exchange) = 0;

  // Closes the step as its buttons do: `read` first takes the controls in,
  // and a refused value keeps the step open.
  void leave(bool proceedTo, bool forwardTo, bool read);

  // A button named after its control id, pressed only when clicked or
  // focused, never by Enter in a field.
  QPushButton* addButton(const QString& text, int id);
};

// `control`, named after its control id, by which the tests find it.
template <typename Control>
Control* withId(Control* control, int id) {
  control->setObjectName(QString::number(id));
  return control;
}

}  // namespace folio
