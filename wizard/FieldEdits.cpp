/*
 * Two field helpers. ByteLimitValidator measures each edit in code page 936 bytes and refuses any
 * edit past its limit. DigitsOnlyEdit filters printable keystrokes before QLineEdit sees them:
 * digits always pass, a minus only where the field allows one, and refused keys beep.
 */
#include "wizard/FieldEdits.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "qtcommon/Cp936Text.h"

namespace folio {

ByteLimitValidator::ByteLimitValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State ByteLimitValidator::validate(QString& input, int&) const {
  // Chinese characters take two bytes each, so with a limit of 3, "书书" (4 bytes) is refused while
  // "书a" (3 bytes) is accepted.
  return toCp936(input).size() <= maxBytes_ ? Acceptable : Invalid;
}

DigitsOnlyEdit::DigitsOnlyEdit(QWidget* parent, Sign sign) : QLineEdit(parent), sign_(sign) {}

bool DigitsOnlyEdit::takes(const QString& typed) const {
  const bool digits =
      std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  if (digits) return true;
  if (sign_ != Sign::kLeadingMinus || typed != QStringLiteral("-")) return false;
  // The text as it would be: the minus may only lead, and only once.
  QString after = text();
  int at = cursorPosition();
  if (hasSelectedText()) {
    at = selectionStart();
    after.remove(at, selectedText().size());
  }
  after.insert(at, typed);
  // Example: in "12" with the cursor at 0, typing "-" gives "-12", found at 0, so it is taken;
  // with the cursor at 1 it gives "1-2" and is refused; "-5" with the cursor at 0 gives "--5",
  // last found at 1, refused.
  return after.lastIndexOf(u'-') == 0;
}

void DigitsOnlyEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Non-printing keys such as Backspace and the arrows, and Ctrl or Meta shortcuts such as paste,
  // pass through unchecked.
  const bool typed = !text.isEmpty() && text.front().isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (typed && !takes(text)) {
    QApplication::beep();
    // Accepted so the refused key goes no further, neither to QLineEdit nor to the parent.
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace folio
