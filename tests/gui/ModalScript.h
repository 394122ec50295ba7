#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

namespace folio::test {

// Plays the user's part in modal dialogs: each time another dialog becomes
// the active modal one (a step, a chooser, the same step coming back), the
// next action is done to it. An action that closes nothing leaves the
// dialog open for the code under test to go on with.
class ModalScript {
 public:
  using Action = std::function<void(QWidget* dialog)>;

  explicit ModalScript(std::initializer_list<Action> actions) : actions_(actions) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(5);
    // A script that no longer matches the dialogs would leave the test
    // waiting in a modal loop for ever: close them, and let it fail.
    watchdog_.setSingleShot(true);
    QObject::connect(&watchdog_, &QTimer::timeout, [] {
      while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
      }
    });
    watchdog_.start(20000);
  }

  // Actions not yet done: a test ends with none left.
  int left() const { return int(actions_.size()); }
  // How many dialogs the script has met.
  int met() const { return met_; }

 private:
  void poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == current_) return;
    current_ = modal;
    if (!modal || actions_.empty()) return;
    ++met_;
    const Action action = actions_.front();
    actions_.pop_front();
    action(modal);
  }

  std::deque<Action> actions_;
  QTimer timer_;
  QTimer watchdog_;
  // Guarded: a chooser made anew may take the address of the last one.
  QPointer<QWidget> current_;
  int met_ = 0;
};

// The child with control id `id`.
template <typename Control = QWidget>
Control* byId(QWidget* dialog, int id) {
  return dialog->findChild<Control*>(QString::number(id));
}

inline void click(QWidget* dialog, int id) { byId<QPushButton>(dialog, id)->click(); }

inline void setText(QWidget* dialog, int id, const QString& text) {
  if (auto* box = byId<QComboBox>(dialog, id)) {
    box->setEditText(text);
  } else {
    byId<QLineEdit>(dialog, id)->setText(text);
  }
}

// The item of that text, chosen from the keyboard as a user would, so that
// the box tells it was chosen.
inline void choose(QWidget* dialog, int id, const QString& item) {
  auto* box = byId<QComboBox>(dialog, id);
  const int index = box->findText(item);
  QVERIFY2(index >= 0, qPrintable(item));
  QTest::keyClick(box, Qt::Key_Home);
  while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
}

inline QString text(QWidget* dialog, int id) {
  if (auto* box = byId<QComboBox>(dialog, id)) return box->currentText();
  return byId<QLineEdit>(dialog, id)->text();
}

}  // namespace folio::test
