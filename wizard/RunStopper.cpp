/*
 * Adds the 停止 button to the status bar and turns every way of stopping into one atomic flag that
 * the run reads. It then greys the button to 正在停止…. askToClose asks only while no stop is set yet,
 * and marks the window to close after the run.
 */
#include "wizard/RunStopper.h"

#include <QPushButton>
#include <QStatusBar>

#include "qtcommon/MessageBoxes.h"

namespace folio {

RunStopper::RunStopper(QWidget* owner, QStatusBar* statusBar) : owner_(owner) {
  if (!statusBar) return;
  button_ = new QPushButton(QStringLiteral("停止"), statusBar);
  button_->setObjectName(QString::number(kIdStopRun));
  button_->setToolTip(QStringLiteral("停止制作（Esc）：已做好的图片保留在书籍文件夹里"));
  button_->setFocusPolicy(Qt::NoFocus);
  QObject::connect(button_, &QPushButton::clicked, this, &RunStopper::stop);
  statusBar->addWidget(button_);
}

RunStopper::~RunStopper() { delete button_; }

void RunStopper::stop() {
  stop_.store(true);
  showStopping();
}

void RunStopper::showStopping() {
  // Called from stop and on each caption tick, so a stop set by a signal shows too; the isEnabled
  // test changes the button once.
  if (!button_ || !stop_.load() || !button_->isEnabled()) return;
  button_->setEnabled(false);
  button_->setText(QStringLiteral("正在停止…"));
}

void RunStopper::askToClose() {
  // The question box runs its own loop, so a second close request arriving meanwhile is dropped.
  if (asking_) return;
  if (!stop_.load()) {
    asking_ = true;
    const QMessageBox::StandardButton answer = askYesNo(
        owner_, QStringLiteral(
                    "正在制作书籍。要停止制作并关闭窗口吗？\n\n已做好的图片保留在书籍文件夹里。"));
    asking_ = false;
    if (answer != QMessageBox::Yes) return;
  }
  closeAfterRun_ = true;
  stop();
}

}  // namespace folio
