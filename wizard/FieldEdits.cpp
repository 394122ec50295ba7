#include "wizard/FieldEdits.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "qtcommon/Cp936Text.h"

namespace folio {

ByteLimitValidator::ByteLimitValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State ByteLimitValidator::validate(QString& input, int&) const {
  return toCp936(input).size() <= maxBytes_ ? Acceptable : Invalid;
}

DigitsOnlyEdit::DigitsOnlyEdit(QWidget* parent) : QLineEdit(parent) {}

void DigitsOnlyEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const bool typed = !text.isEmpty() && text.front().isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (typed &&
      !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace folio
