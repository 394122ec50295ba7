#pragma once

#include <QObject>

#include "engine/settings/BookSettings.h"

class QMainWindow;

namespace folio {

class CFolioDoc;
class CFolioView;
class DisplayLineSource;

// The make-book command: the wizard, then the run with what it set, on the
// lines `view` shows of the document's text. The run's progress goes into
// the document's title, and its page count into the frame's status bar.
class MakeBookCommand : public QObject {
  Q_OBJECT

 public:
  MakeBookCommand(CFolioDoc* document, const CFolioView* view, QMainWindow* frame);

  // What the last command set; a run reads it.
  const BookSettings& settings() const { return settings_; }

 public slots:
  void run();

 signals:
  // True while a run works, from after the wizard until the run has ended
  // (before its last message).
  void runningChanged(bool running);
  // The user closed the window during a run and chose to stop it.
  void closeRequested();
  // A stop signal ended a run; the program is to end with `status`.
  void quitRequested(int status);

 private:
  // Whether `lines` hold every character of the text; if not, says so and
  // that no book is made.
  bool holdsWholeText(const DisplayLineSource& lines) const;

  CFolioDoc* document_;
  const CFolioView* view_;
  QMainWindow* frame_;
  BookSettings settings_;
};

}  // namespace folio
