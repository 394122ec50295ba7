/*
 * Adds three permanent status-bar panes and refreshes them every 250 ms from readKeyLocks, so each
 * shows its text only while its lock key is on.
 */
#include "app/KeyLockIndicators.h"

#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "app/X11KeyLocks.h"

namespace folio {

namespace {

// The pane keeps its text in the "indicator" property and is made wide enough for it plus 12
// pixels, so the bar does not shift when the text comes and goes.
QLabel* addPane(QStatusBar* statusBar, const QString& text, const char* name) {
  auto* pane = new QLabel(statusBar);
  pane->setObjectName(QString::fromLatin1(name));
  pane->setAlignment(Qt::AlignCenter);
  pane->setFrameShape(QFrame::Panel);
  pane->setFrameShadow(QFrame::Sunken);
  pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 12);
  pane->setProperty("indicator", text);
  statusBar->addPermanentWidget(pane);
  return pane;
}

void show(QLabel* pane, bool on) {
  pane->setText(on ? pane->property("indicator").toString() : QString());
}

}  // namespace

KeyLockIndicators::KeyLockIndicators(QStatusBar* statusBar)
    : QObject(statusBar),
      caps_(addPane(statusBar, QStringLiteral("CAP"), "59137")),
      num_(addPane(statusBar, QStringLiteral("NUM"), "59138")),
      scroll_(addPane(statusBar, QStringLiteral("SCRL"), "59139")),
      timer_(new QTimer(this)) {
  // Lock keys change outside the program too; a light poll keeps the panes
  // true without hooking the keyboard.
  connect(timer_, &QTimer::timeout, this, &KeyLockIndicators::refresh);
  timer_->start(250);
  // Refreshed once now so the panes are right before the first tick.
  refresh();
}

void KeyLockIndicators::refresh() {
  const KeyLocks locks = readKeyLocks();
  show(caps_, locks.caps);
  show(num_, locks.num);
  show(scroll_, locks.scroll);
}

}  // namespace folio
