#include "wizard/WizardStep.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

namespace folio {

namespace {

// The typeface first, the application's font where it is not installed.
QFont dialogFont(const QString& family, const QFont& base) {
  QFont font = base;
  font.setFamilies({family, base.family()});
  return font;
}

}  // namespace

WizardStep::WizardStep(const QString& caption, const QString& fontFamily) : QDialog(nullptr) {
  setWindowTitle(caption);
  setFont(dialogFont(fontFamily, font()));
}

void WizardStep::showFields() {
  DataExchange exchange(this, DataExchange::Direction::kShow);
  exchangeData(exchange);
}

bool WizardStep::readControls() {
  DataExchange exchange(this, DataExchange::Direction::kRead);
  exchangeData(exchange);
  return !exchange.failed();
}

void WizardStep::reject() {
  proceed = false;
  forward = false;
  QDialog::reject();
}

// Qt's platform window appends " — " and the application's display name to
// every title that does not end with it, when the window is made (and, on
// some platforms, each time it is shown). A step's caption is its whole
// title: the display name is put aside while the step's window takes it.
void WizardStep::setVisible(bool visible) {
  if (!visible) {
    QDialog::setVisible(false);
    return;
  }
  // The layout fixes the step's size before its window is made: set on a
  // window, the size would be sent to a platform that may not take it.
  if (layout()) layout()->activate();
  const QString displayName = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName(QString());
  QDialog::setVisible(true);
  QGuiApplication::setApplicationDisplayName(displayName);
}

void WizardStep::showEvent(QShowEvent* event) {
  showFields();
  QDialog::showEvent(event);
}

void WizardStep::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter) {
    QDialog::keyPressEvent(event);
    return;
  }
  if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
  event->accept();
}

void WizardStep::leave(bool proceedTo, bool forwardTo, bool read) {
  if (read && !readControls()) return;
  proceed = proceedTo;
  forward = forwardTo;
  if (proceed) {
    accept();
  } else {
    QDialog::reject();
  }
}

QPushButton* WizardStep::addButton(const QString& text, int id) {
  auto* button = withId(new QPushButton(text, this), id);
  // Qt would make the first such button the dialog's default, which Enter
  // in any field presses; a step has no default button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace folio
