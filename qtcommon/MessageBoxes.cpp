#include "qtcommon/MessageBoxes.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStyle>

#include "qtcommon/ProgramName.h"

namespace folio {

namespace {

MessageHook& installedHook() {
  static MessageHook hook;
  return hook;
}

// Room in a caption for the window's icon and the frame's buttons (close,
// and on some desktops minimise and maximise), each about as wide as the
// title bar is high.
constexpr int kCaptionButtons = 4;

// A box is as wide as its text and buttons; one with a short text would be
// narrower than its caption, which the frame then cuts to "F…". A spacer
// across the box's grid keeps it at least as wide as the caption needs.
void widenForCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const QFontMetrics caption(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  const int buttons =
      kCaptionButtons * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
  const int width = caption.horizontalAdvance(box.windowTitle()) + buttons;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::Icon icon = QMessageBox::NoIcon) {
  if (installedHook()) return installedHook()(text);
  QMessageBox box(icon, kAppName, text, buttons, parent);
  widenForCaption(box);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void showMessage(QWidget* parent, const QString& text) { ask(parent, text, QMessageBox::Ok); }

void showWarning(QWidget* parent, const QString& text) {
  ask(parent, text, QMessageBox::Ok, QMessageBox::Warning);
}

QMessageBox::StandardButton askYesNo(QWidget* parent, const QString& text) {
  return ask(parent, text, QMessageBox::Yes | QMessageBox::No);
}

QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& text) {
  return ask(parent, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void setMessageHookForTests(MessageHook hook) { installedHook() = std::move(hook); }

}  // namespace folio
