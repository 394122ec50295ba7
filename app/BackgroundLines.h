#pragma once

#include <QPlainTextEdit>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

#include "app/DisplayLineSource.h"

namespace folio {

// The editor's display lines, laid out on threads of their own while the
// user is busy elsewhere: in the make-book wizard, which is modal, so that
// the document stands still. Laying out a novel's lines is most of what the
// window's run does beyond what folio-make does; begun when the wizard
// opens, it is done by the time the user starts the run.
class BackgroundLines {
 public:
  // Begins at once, with the editor's wrapping as it is now.
  explicit BackgroundLines(const QPlainTextEdit& editor);
  // Stops the layout where it is and waits for it.
  ~BackgroundLines();
  BackgroundLines(const BackgroundLines&) = delete;
  BackgroundLines& operator=(const BackgroundLines&) = delete;

  // The lines, waiting for the rest of them, when the editor still wraps
  // the same text the same way; none otherwise (the window was resized,
  // the text changed, no thread could be had), and the caller lays them out
  // afresh. Once.
  std::unique_ptr<DisplayLineSource> take();

 private:
  const QPlainTextEdit& editor_;
  const DisplayLineSource::Wrapping wrapping_;
  const int revision_;
  std::atomic<bool> stop_{false};
  std::unique_ptr<DisplayLineSource> lines_;
  std::exception_ptr failure_;
  std::thread worker_;
};

}  // namespace folio
