#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Progress.h"

namespace folio::cli {

// A run's progress as one line on a terminal, redrawn in place: the text
// preparation as a percentage, then the pages as a bar with their count,
// speed and the time left.
class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  explicit ProgressBar(std::ostream& out, Now now = Clock::now);

  // Redraws the line, at most about ten times a second: steps in between are
  // left out, except those that start or end a stage.
  void Show(const ProgressStep& step);

  // Clears the line, so that what is printed next starts on an empty line.
  void Finish();

 private:
  bool Due(const ProgressStep& step, Clock::time_point now) const;
  std::string PagesLine(const ProgressStep& step, Clock::time_point now);

  std::ostream& out_;
  Now now_;
  std::optional<Clock::time_point> lastDrawn_;
  ProgressStep::Stage lastStage_ = ProgressStep::Stage::kPreparingText;
  // Where the speed is counted from: the first page step seen.
  std::optional<Clock::time_point> pagesStart_;
  std::int32_t pagesAtStart_ = 0;
};

}  // namespace folio::cli
