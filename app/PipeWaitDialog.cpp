/*
 * Delays the wait dialog until kQuietMilliseconds have passed since construction, then keeps one
 * QProgressDialog's label on the byte count at each call. Each call also runs pending events, so
 * the dialog repaints and its 取消 button works while the read blocks.
 */
#include "app/PipeWaitDialog.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include "qtcommon/ProgramName.h"

namespace folio {
namespace {

// A pipe that answers within this time is read without a dialog flashing up.
constexpr qint64 kQuietMilliseconds = 500;

QString waitingText(const QString& pipeName, qint64 bytesSoFar) {
  return QStringLiteral("正在等管道 %1 送来文字（已经送来 %2 字节）……")
      .arg(pipeName, QLocale(QLocale::Chinese, QLocale::China).toString(bytesSoFar));
}

}  // namespace

PipeWaitDialog::PipeWaitDialog(QWidget* parent, const QString& pipeName)
    : parent_(parent), pipeName_(QDir::toNativeSeparators(pipeName)) {
  waited_.start();
}

// Deleting a null QPointer does nothing, so a wait that ended quietly needs no check.
PipeWaitDialog::~PipeWaitDialog() { delete dialog_; }

bool PipeWaitDialog::keepWaiting(qint64 bytesSoFar) {
  if (!dialog_) {
    if (waited_.elapsed() < kQuietMilliseconds) return true;
    // Minimum and maximum both 0 make a busy indicator, since the pipe's total length is unknown.
    dialog_ = new QProgressDialog(waitingText(pipeName_, bytesSoFar), QStringLiteral("取消"), 0, 0,
                                  parent_);
    dialog_->setWindowTitle(kAppName);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->show();
  }
  dialog_->setLabelText(waitingText(pipeName_, bytesSoFar));
  // If the dialog is destroyed with its parent during these events, dialog_ turns null and the
  // wait ends.
  QApplication::processEvents();
  return dialog_ && !dialog_->wasCanceled();
}

}  // namespace folio
