#pragma once

#include <QObject>
#include <atomic>

#include "engine/run/StopSignals.h"

class QPushButton;
class QStatusBar;
class QWidget;

namespace folio {

// The number the stop button carries as its object name.
inline constexpr int kIdStopRun = 32790;

// The ways to stop a run in the window: the 停止 button beside the
// progress bar, Esc, closing the window (which asks first) and the signals
// a session sends (StopSignals). Each ends the run as Ctrl-C ends
// folio-make's: the pages in hand are finished and stored.
class RunStopper : public QObject {
 public:
  // `owner` is the window whose closing stops the run; the button goes into
  // `statusBar`, when there is one, for as long as this lives.
  RunStopper(QWidget* owner, QStatusBar* statusBar);
  ~RunStopper() override;

  // The flag the run reads.
  const std::atomic<bool>& flag() const { return stop_; }

  void stop();
  // Asks whether to stop the run and close the window; when the user says
  // so, the run stops and the window is to close once it has ended.
  void askToClose();

  QWidget* owner() const { return owner_; }
  QPushButton* button() const { return button_; }
  // While the close question is open, the program takes input again.
  bool asking() const { return asking_; }
  bool closeAfterRun() const { return closeAfterRun_; }
  // The signal that stopped the run, 0 if none did.
  int signalCaught() const { return signals_.Caught(); }

  // Shows that the run is stopping, however it was asked to.
  void showStopping();

 private:
  std::atomic<bool> stop_{false};
  StopSignals signals_{stop_};
  QWidget* owner_;
  QPushButton* button_ = nullptr;
  bool asking_ = false;
  bool closeAfterRun_ = false;
};

}  // namespace folio
