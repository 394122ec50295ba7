#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/run/Progress.h"

namespace folio::cli {

// A run's progress as one line on a terminal, redrawn in place: the text
// preparation as a percentage, then the pages as a bar with their count,
// speed and the time left. The pages counted are all the book's: the run's
// steps count its full pages, and the last page comes after them.
//
// Several novels made one after another share one bar: the line starts with
// the novel being made, and the time left is that of all of them.
class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  // One novel among several, and its place in the work: shares of all the
  // novels' text (0 to 1), for a time left that spans novels of any length.
  struct NovelInMany {
    std::int32_t number = 1;  // from 1
    std::int32_t count = 1;
    std::string name;       // UTF-8
    double doneBefore = 0;  // the share of the novels made before it
    double share = 1;       // its own share
  };

  explicit ProgressBar(std::ostream& out, Now now = Clock::now);

  // Redraws the line, at most about ten times a second: steps in between are
  // left out, except those that start or end a stage.
  void Show(const ProgressStep& step);

  // The run's end, when `pagesMade` pages have been made, the last page
  // among them unless the run was stopped before it.
  void ShowPagesMade(std::int32_t pagesMade);

  // Clears the line, so that what is printed next starts on an empty line.
  void Finish();

  // The steps that follow are those of `novel`. The time left counts from
  // the first novel's start, so it includes reading and preparing the text.
  void StartNovel(NovelInMany novel);

 private:
  bool Due(const ProgressStep& step, Clock::time_point now) const;
  void Draw(const std::string& line, Clock::time_point now);
  std::string PagesLine(std::int32_t done, Clock::time_point now);
  std::string NovelPrefix() const;
  std::string TimeLeftOfAll(std::int32_t done, Clock::time_point now) const;

  std::ostream& out_;
  Now now_;
  std::optional<Clock::time_point> lastDrawn_;
  ProgressStep::Stage lastStage_ = ProgressStep::Stage::kPreparingText;
  // Where the speed is counted from: the first page step seen.
  std::optional<Clock::time_point> pagesStart_;
  std::int32_t pagesAtStart_ = 0;
  // The book's pages: its full pages and the last one. A book of one page
  // has no full page, and so no step that tells.
  std::int32_t bookPages_ = 1;
  std::optional<NovelInMany> novel_;
  Clock::time_point manyStart_;
};

}  // namespace folio::cli
