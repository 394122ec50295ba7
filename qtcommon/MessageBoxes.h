#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace folio {

// The program's message boxes: the program's name as the caption, no icon
// (a field that refuses its value warns with an exclamation mark). Tests
// answer them through a hook instead of a person.

// Shows `text` with an OK button.
void showMessage(QWidget* parent, const QString& text);

// Shows `text` with an OK button and an exclamation mark.
void showWarning(QWidget* parent, const QString& text);

// Asks `text` with Yes and No; gives the button chosen.
QMessageBox::StandardButton askYesNo(QWidget* parent, const QString& text);

// Asks `text` with Yes, No and Cancel; gives the button chosen.
QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& text);

// While set, every box goes to the hook, which gives the answer (for
// showMessage and showWarning the answer is ignored). An empty hook shows
// real boxes again.
using MessageHook = std::function<QMessageBox::StandardButton(const QString& text)>;
void setMessageHookForTests(MessageHook hook);

}  // namespace folio
