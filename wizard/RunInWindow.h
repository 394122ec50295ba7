#pragma once

#include <QString>
#include <functional>

#include "engine/font/Font.h"
#include "engine/settings/BookSettings.h"
#include "engine/text/LineSource.h"

class QStatusBar;
class QWidget;

namespace folio {

// Where a run started from the window shows itself.
struct RunWindow {
  QWidget* owner = nullptr;  // owns the final message box
  // Shows a progress title in the window's caption (the document's title).
  std::function<void(const QString& title)> showTitle;
  QStatusBar* statusBar = nullptr;  // gets a progress bar while the run works
  // Told true when the run starts working and false when it has ended,
  // before its message is shown.
  std::function<void(bool running)> showRunning;
};

// How a run ended, besides what it made.
struct RunEnding {
  // The user closed the window during the run and chose to stop it: the
  // window is to close now (its own questions still come).
  bool closeWindow = false;
  // The signal that stopped the run (SIGTERM, SIGINT, SIGHUP), 0 if none:
  // the program is to quit.
  int signal = 0;
  // The run's last message; shown in a box unless the window is going.
  QString message;
};

// Makes the book from `lines` with `settings` and the `font` opened for the
// run (see MakeBook), on worker threads, while the
// program takes no input but keeps showing itself: the caption follows the
// run's titles (the newest at least every 50 ms, and always the last), and
// a bar in the status bar counts the pages. Ends with the run's message in
// a box. The caption keeps the last title. The run stops early (see
// RunStopper) on the status bar's 停止 button, Esc, the window's close box
// and the stop signals.
RunEnding runBookInWindow(const RunWindow& window, const LineSource& lines,
                          const BookSettings& settings, const Result<Font>& font);

}  // namespace folio
