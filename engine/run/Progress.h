#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace folio {

// One step of a run's progress. The title is the text the window shows in
// its caption, exactly as the run makes it; the counts let other sinks (the
// command line's bar) follow the run without reading the title.
struct ProgressStep {
  enum class Stage { kPreparingText, kMakingPages, kPagesDone };
  Stage stage = Stage::kPreparingText;
  std::int32_t done = 0;   // lines or pages finished
  std::int32_t total = 0;  // lines or full pages in all
  std::string title;       // UTF-8
};

// Receives every step of a run, in order. It is called on the run's own
// threads, one call at a time.
using ProgressSink = std::function<void(const ProgressStep& step)>;

// "正在整理文本:i / n ." after line i (from 0) of n.
ProgressStep TextStep(std::int32_t line, std::int32_t lineCount);

// "已经生成图片 i / K 张 " after full page i + 1 of K.
ProgressStep PagesStep(std::int32_t index, std::int32_t count);

// "完成！共生成 K 张图片书籍!" after the last of K full pages.
ProgressStep PagesDoneStep(std::int32_t count);

}  // namespace folio
