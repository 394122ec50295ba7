#include "wizard/RunInWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/disk/DisplayPath.h"
#include "engine/disk/SystemReason.h"
#include "engine/run/MakeBook.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/RunStopper.h"

namespace folio {

namespace {

constexpr int kCaptionIntervalMs = 50;

// Keeps the user's input away from every window of the program while a run
// works, but for the ways to stop it; painting and timers go on, so the
// caption keeps moving.
class InputBlock : public QObject {
 public:
  explicit InputBlock(RunStopper& stopper) : stopper_(stopper) {
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~InputBlock() override {
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The owner's platform window passes its close request on to the owner.
    if (event->type() == QEvent::Close && watched == stopper_.owner()) {
      event->ignore();
      // Asked here, as a close box's question is, so that the request is
      // answered before the run can end without it.
      stopper_.askToClose();
      return true;
    }
    if (stopper_.asking()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return watched != stopper_.button();
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) stopper_.stop();
        return true;
      case QEvent::Wheel:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::InputMethod:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        return true;
      default:
        return false;
    }
  }

 private:
  RunStopper& stopper_;
};

// The newest step of the run, handed from its threads to the window's.
class LatestStep {
 public:
  void put(const ProgressStep& step) {
    const std::lock_guard lock(mutex_);
    step_ = step;
  }
  // The step put since the last Take, if any.
  std::optional<ProgressStep> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(step_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<ProgressStep> step_;
};

void showStep(const RunWindow& window, QProgressBar* bar, const ProgressStep& step) {
  if (window.showTitle) window.showTitle(QString::fromStdString(step.title));
  if (!bar) return;
  const bool text = step.stage == ProgressStep::Stage::kPreparingText;
  bar->setFormat(text ? QStringLiteral("整理文本 %p%") : QStringLiteral("%v / %m 张"));
  bar->setRange(0, std::max(1, step.total));
  bar->setValue(text ? step.done + 1 : step.done);
}

struct RunOutcome {
  std::optional<Result<RunReport>> result;
  QString failure;  // when the run itself broke off
};

RunOutcome runOnWorker(const LineSource& lines, const BookSettings& settings,
                       const Result<Font>& font, const std::atomic<bool>& stop, LatestStep& latest,
                       QEventLoop& loop) {
  RunOutcome outcome;
  std::thread worker;
  try {
    worker = std::thread([&] {
      try {
        outcome.result = MakeBook(
            lines, settings, font, [&latest](const ProgressStep& step) { latest.put(step); }, {},
            RunOptions{.stop = &stop});
      } catch (const std::bad_alloc&) {
        outcome.failure = QStringLiteral("内存不足，制作中断。已写出的图片保留在书籍文件夹中。");
      } catch (const std::system_error& error) {
        outcome.failure =
            QStringLiteral("制作中断：%1").arg(QString::fromStdString(SystemReason(error.code())));
      } catch (const std::exception& error) {
        outcome.failure = QStringLiteral("制作中断：%1").arg(QString::fromUtf8(error.what()));
      }
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
  } catch (const std::system_error& error) {
    // No thread for the run (the system's limit on threads): nothing made.
    outcome.failure =
        QStringLiteral("无法开始制作：%1").arg(QString::fromStdString(SystemReason(error.code())));
    return outcome;
  }
  loop.exec();
  worker.join();
  return outcome;
}

// What a stopped run leaves: the pages made so far, or no one-file book.
QString stoppedText(const RunReport& report, const BookSettings& settings) {
  if (report.oneFileBook) {
    return QStringLiteral("已停止：书籍文件要整本做完才写出，这次没有写出。");
  }
  return QStringLiteral("已停止：写出 %1 张图片，放在“%2”。")
      .arg(report.pagesWritten)
      .arg(QString::fromStdString(DisplayPath(settings.bookFolder)));
}

QString endText(const RunOutcome& outcome, const BookSettings& settings) {
  if (!outcome.failure.isEmpty()) return outcome.failure;
  if (!*outcome.result) return QString::fromStdString(outcome.result->GetError().message);
  const RunReport& report = outcome.result->Value();
  if (report.stopped && !report.brokenOff) {
    return stoppedText(report, settings) + QString::fromStdString(EndNotices(report));
  }
  return QString::fromStdString(EndMessage(report));
}

}  // namespace

RunEnding runBookInWindow(const RunWindow& window, const LineSource& lines,
                          const BookSettings& settings, const Result<Font>& font) {
  RunOutcome outcome;
  RunEnding ending;
  if (window.showRunning) window.showRunning(true);
  {
    // Owned here, not by the status bar, so that it goes however the run
    // ends, a throw included.
    std::unique_ptr<QProgressBar> owned;
    QProgressBar* bar = nullptr;
    if (window.statusBar) {
      owned = std::make_unique<QProgressBar>(window.statusBar);
      bar = owned.get();
      bar->setMaximumWidth(240);
      window.statusBar->clearMessage();
      window.statusBar->addWidget(bar, 1);
    }
    RunStopper stopper(window.owner, window.statusBar);
    const InputBlock block(stopper);
    LatestStep latest;
    QEventLoop loop;
    QTimer caption;
    caption.setInterval(kCaptionIntervalMs);
    QObject::connect(&caption, &QTimer::timeout, [&] {
      stopper.showStopping();
      if (const std::optional<ProgressStep> step = latest.take()) showStep(window, bar, *step);
    });
    caption.start();
    outcome = runOnWorker(lines, settings, font, stopper.flag(), latest, loop);
    if (const std::optional<ProgressStep> last = latest.take()) showStep(window, bar, *last);
    ending.closeWindow = stopper.closeAfterRun();
    ending.signal = stopper.signalCaught();
  }
  if (window.showRunning) window.showRunning(false);
  ending.message = endText(outcome, settings);
  // The window is going: its last word is for whoever started the program.
  if (ending.closeWindow || ending.signal != 0) return ending;
  showMessage(window.owner, ending.message);
  return ending;
}

}  // namespace folio
