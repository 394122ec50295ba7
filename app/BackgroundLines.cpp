#include "app/BackgroundLines.h"

#include <system_error>

namespace folio {

BackgroundLines::BackgroundLines(const QPlainTextEdit& editor)
    : editor_(editor),
      wrapping_(DisplayLineSource::wrappingOf(editor)),
      revision_(editor.document()->revision()) {
  try {
    worker_ = std::thread([this] {
      try {
        lines_ = std::make_unique<DisplayLineSource>(*editor_.document(), wrapping_, &stop_);
      } catch (...) {
        failure_ = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had: take() finds no lines, and the run lays them out.
  }
}

BackgroundLines::~BackgroundLines() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

std::unique_ptr<DisplayLineSource> BackgroundLines::take() {
  if (!worker_.joinable()) return nullptr;
  worker_.join();
  // Out of memory there is out of memory for the run, as when it lays the
  // lines out itself.
  if (failure_) std::rethrow_exception(failure_);
  const bool current = editor_.document()->revision() == revision_ &&
                       DisplayLineSource::wrappingOf(editor_).sameAs(wrapping_);
  if (!lines_ || lines_->stopped() || !current) return nullptr;
  return std::move(lines_);
}

}  // namespace folio
