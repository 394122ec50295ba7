#include "qtcommon/MessageBoxes.h"

#include "qtcommon/ProgramName.h"

namespace folio {

namespace {

MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}

QMessageBox::StandardButton Ask(QWidget* parent, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::Icon icon = QMessageBox::NoIcon) {
  if (Hook()) return Hook()(text);
  QMessageBox box(icon, kAppName, text, buttons, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text) { Ask(parent, text, QMessageBox::Ok); }

void ShowWarning(QWidget* parent, const QString& text) {
  Ask(parent, text, QMessageBox::Ok, QMessageBox::Warning);
}

QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const QString& text) {
  return Ask(parent, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void SetMessageHookForTests(MessageHook hook) { Hook() = std::move(hook); }

}  // namespace folio
