#include "engine/run/Progress.h"

namespace folio {

ProgressStep TextStep(std::int32_t line, std::int32_t lineCount) {
  return {ProgressStep::Stage::kPreparingText, line + 1, lineCount,
          "正在整理文本:" + std::to_string(line) + " / " + std::to_string(lineCount) + " ."};
}

ProgressStep PagesStep(std::int32_t index, std::int32_t count) {
  return {ProgressStep::Stage::kMakingPages, index + 1, count,
          "已经生成图片 " + std::to_string(index) + " / " + std::to_string(count) + " 张 "};
}

ProgressStep PagesDoneStep(std::int32_t count) {
  return {ProgressStep::Stage::kPagesDone, count, count,
          "完成！共生成 " + std::to_string(count) + " 张图片书籍!"};
}

}  // namespace folio
