#include "wizard/WizardStep.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPushButton>
#include <cmath>

namespace folio {

namespace {

// The dialog font's average character width and height, in the way dialog
// units are defined: a quarter and an eighth of them.
QFont DialogFont(const QString& family, const QFont& base) {
  QFont font = base;
  font.setFamilies({family, base.family()});
  return font;
}

double AverageCharacterWidth(const QFontMetricsF& metrics) {
  static const QString kAlphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return metrics.horizontalAdvance(kAlphabet) / kAlphabet.size();
}

}  // namespace

WizardStep::WizardStep(const QString& caption, int width, int height, const QString& fontFamily)
    : QDialog(nullptr) {
  setWindowTitle(caption);
  setFont(DialogFont(fontFamily, font()));
  const QFontMetricsF metrics(font());
  unitX_ = AverageCharacterWidth(metrics) / 4;
  unitY_ = metrics.height() / 8;
  setFixedSize(Pixels(0, 0, width, height).size());
}

void WizardStep::ShowFields() {
  DataExchange exchange(this, DataExchange::Direction::kShow);
  ExchangeData(exchange);
}

bool WizardStep::ReadControls() {
  DataExchange exchange(this, DataExchange::Direction::kRead);
  ExchangeData(exchange);
  return !exchange.Failed();
}

void WizardStep::reject() {
  proceed = false;
  forward = false;
  QDialog::reject();
}

void WizardStep::showEvent(QShowEvent* event) {
  ShowFields();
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

void WizardStep::Leave(bool proceedTo, bool forwardTo, bool read) {
  if (read && !ReadControls()) return;
  proceed = proceedTo;
  forward = forwardTo;
  if (proceed) {
    accept();
  } else {
    QDialog::reject();
  }
}

QRect WizardStep::Pixels(int x, int y, int width, int height) const {
  const auto left = int(std::lround(x * unitX_));
  const auto top = int(std::lround(y * unitY_));
  return QRect(left, top, int(std::lround((x + width) * unitX_)) - left,
               int(std::lround((y + height) * unitY_)) - top);
}

void WizardStep::Place(QWidget* widget, int id, int x, int y, int width, int height) {
  if (id != 0) widget->setObjectName(QString::number(id));
  widget->setGeometry(Pixels(x, y, width, height));
}

QPushButton* WizardStep::AddButton(const QString& text, int id, int x, int y, int width,
                                   int height) {
  auto* button = new QPushButton(text, this);
  // Qt would make the first such button the dialog's default, which Enter
  // in any field presses; a step has no default button.
  button->setAutoDefault(false);
  Place(button, id, x, y, width, height);
  return button;
}

}  // namespace folio
