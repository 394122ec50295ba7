/*
 * Draws one terminal line that each redraw overwrites, using a carriage return and an erase-to-end
 * escape. Show skips steps that Due finds too soon and records the stage. For page steps it sets
 * the book's page count before PagesLine builds the line. StartNovel resets the state kept for
 * each novel but keeps the first novel's start time, which TimeLeftOfAll measures from across
 * novels. Finish erases the line.
 */
#include "cli/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace folio::cli {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 24;
// A longer name would push the line past a narrow terminal's edge, where it
// wraps and the next redraw no longer covers it.
constexpr std::size_t kNameCharacters = 12;

// Back to the line's start, and after the text the rest of an older,
// longer line erased.
constexpr const char* kLineStart = "\r";
constexpr const char* kEraseRest = "\x1b[K";

// A total of zero or less counts as complete, which also keeps the division off zero. The 64-bit
// product keeps done times 100 from overflowing.
int Percent(std::int32_t done, std::int32_t total) {
  if (total <= 0) return 100;
  return static_cast<int>(std::int64_t(done) * 100 / total);
}

std::string Bar(std::int32_t done, std::int32_t total) {
  // For example, 30 of 120 pages is 25 %, and 25 * 24 / 100 gives 6 filled cells and 18 dashes.
  const int filled = Percent(done, total) * kBarWidth / 100;
  std::string bar = "[";
  bar.append(filled, '#').append(kBarWidth - filled, '-') += ']';
  return bar;
}

std::string Duration(double seconds) {
  // The time is rounded to whole seconds, and an hour or more adds an hours field: 3725 s shows as
  // 1:02:05, and 75 s as 1:15.
  const long total = std::lround(seconds);
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

// The first `characters` characters of UTF-8 text, "…" marking a cut.
std::string Shortened(const std::string& text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only lead bytes, those not of the form 10xxxxxx, count as characters. At the lead byte of
    // character number characters+1 the text is cut before it, so a 12-character name keeps all
    // 12.
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && seen++ == characters) return text.substr(0, i) + "…";
  }
  return text;
}

std::string Speed(double pagesPerSecond) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", pagesPerSecond);
  return text;
}

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, Now now) : out_(out), now_(std::move(now)) {}

void ProgressBar::Show(const ProgressStep& step) {
  const Clock::time_point now = now_();
  if (!Due(step, now)) return;
  lastStage_ = step.stage;
  // Text preparation shows only a percentage and leaves the speed state untouched.
  if (step.stage == ProgressStep::Stage::kPreparingText) {
    Draw(NovelPrefix() + "整理文本 " + std::to_string(Percent(step.done, step.total)) + "%", now);
    return;
  }
  // The steps count full pages only, so the last page adds one to the total.
  bookPages_ = step.total + 1;
  Draw(PagesLine(step.done, now), now);
}

void ProgressBar::ShowPagesMade(std::int32_t pagesMade) {
  const Clock::time_point now = now_();
  Draw(PagesLine(pagesMade, now), now);
}

void ProgressBar::Finish() {
  if (lastDrawn_) out_ << kLineStart << kEraseRest << std::flush;
  lastDrawn_.reset();
}

void ProgressBar::StartNovel(NovelInMany novel) {
  // Only the first novel sets the time from which the time left for all novels counts.
  if (!novel_) manyStart_ = now_();
  novel_ = std::move(novel);
  lastDrawn_.reset();
  lastStage_ = ProgressStep::Stage::kPreparingText;
  pagesStart_.reset();
  pagesAtStart_ = 0;
  bookPages_ = 1;
}

// A first draw, a change of stage and a step that reaches its total are drawn at once. Other steps
// wait until 100 ms have passed since the last draw.
bool ProgressBar::Due(const ProgressStep& step, Clock::time_point now) const {
  return !lastDrawn_ || step.stage != lastStage_ || step.done >= step.total ||
         now - *lastDrawn_ >= kRedrawInterval;
}

void ProgressBar::Draw(const std::string& line, Clock::time_point now) {
  out_ << kLineStart << line << kEraseRest << std::flush;
  lastDrawn_ = now;
}

std::string ProgressBar::PagesLine(std::int32_t done, Clock::time_point now) {
  if (!pagesStart_) {
    pagesStart_ = now;
    pagesAtStart_ = done;
  }
  std::string line = NovelPrefix() + Bar(done, bookPages_) + " " + std::to_string(done) + "/" +
                     std::to_string(bookPages_) + " 页";
  const double seconds = std::chrono::duration<double>(now - *pagesStart_).count();
  const std::int32_t counted = done - pagesAtStart_;
  // Until a later step has made pages, no rate exists. A single book then shows 0:00 only once
  // every page is done.
  if (seconds <= 0 || counted <= 0) {
    line += "  -- 页/秒";
    if (novel_) return line + "  全部还剩 " + TimeLeftOfAll(done, now);
    return line + "  还剩 " + (done >= bookPages_ ? "0:00" : "--:--");
  }
  const double speed = counted / seconds;
  line += "  " + Speed(speed) + " 页/秒";
  if (novel_) return line + "  全部还剩 " + TimeLeftOfAll(done, now);
  // For example, 40 of 100 pages at 2.0 pages a second leaves 30 s, shown as 0:30.
  return line + "  还剩 " + Duration((bookPages_ - done) / speed);
}

std::string ProgressBar::NovelPrefix() const {
  if (!novel_) return "";
  return "第 " + std::to_string(novel_->number) + "/" + std::to_string(novel_->count) + " 本《" +
         Shortened(novel_->name, kNameCharacters) + "》 ";
}

// The novels' text is made at about the same speed throughout: the share
// done so far, and the time it took, tell the time the rest will take.
std::string ProgressBar::TimeLeftOfAll(std::int32_t done, Clock::time_point now) const {
  // For example, doneBefore 0.5, share 0.25 and half this book's pages give 0.625. After 60 s the
  // rest takes 60 * 0.375 / 0.625 = 36 s.
  const double madeShare =
      novel_->doneBefore + novel_->share * std::min(1.0, double(done) / bookPages_);
  if (madeShare >= 1) return "0:00";
  const double seconds = std::chrono::duration<double>(now - manyStart_).count();
  if (madeShare <= 0 || seconds <= 0) return "--:--";
  return Duration(seconds * (1 - madeShare) / madeShare);
}

}  // namespace folio::cli
