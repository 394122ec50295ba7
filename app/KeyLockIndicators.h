#pragma once

#include <QObject>

class QLabel;
class QStatusBar;
class QTimer;

namespace folio {

// The CAP, NUM and SCRL panes of the status bar: each shows its text while
// its lock key is on. The state is read from the X server's keyboard
// indicators; on a display without them (offscreen, Wayland) the panes stay
// empty rather than show a guess.
class KeyLockIndicators : public QObject {
  Q_OBJECT

 public:
  explicit KeyLockIndicators(QStatusBar* statusBar);

  QLabel* capsPane() const { return caps_; }
  QLabel* numPane() const { return num_; }
  QLabel* scrollPane() const { return scroll_; }

 private:
  void refresh();

  QLabel* caps_;
  QLabel* num_;
  QLabel* scroll_;
  QTimer* timer_;
};

}  // namespace folio
