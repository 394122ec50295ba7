#include "engine/text/CutCells.h"

#include <cstdint>

#include "engine/layout/PageLayout.h"
#include "engine/settings/BookDefaults.h"

namespace folio {

namespace {

// The words for one direction of the picture.
struct Direction {
  const char* firstCells;  // "每行第一个字"
  const char* lastCells;   // "每行最后一个字"
  const char* startEdge;   // "左边"
  const char* endEdge;     // "右边"
  const char* size;        // "图片宽度"
  const char* offset;      // "文字左边距"
};

constexpr Direction kAcross{"每行第一个字", "每行最后一个字", "左边",
                            "右边",         "图片宽度",       "文字左边距"};
constexpr Direction kDown{"每页第一行字", "每页最后一行字", "上边",
                          "下边",         "图片高度",       "文字上边距"};

// A vertical book's columns follow each other from the right edge to the
// left one, and its cells run down each column.
constexpr Direction kColumnsLeftward{"每页第一列字", "每页最后一列字", "右边",
                                     "左边",         "图片宽度",       "文字右边距"};
constexpr Direction kCellsDown{"每列第一个字", "每列最后一个字", "上边",
                               "下边",         "图片高度",       "文字上边距"};

std::string OffsetFix(const Direction& words, std::int64_t largestOffset) {
  const std::string range = largestOffset == 0 ? "0" : "0 到 " + std::to_string(largestOffset);
  return std::string(words.offset) + "改为 " + range;
}

// `cells` cells `pitch` pixels apart, `spacing` of them paper between two
// cells, from `offset` on, in a picture `extent` pixels long.
void AddHint(std::vector<std::string>& hints, const Direction& words, std::int64_t extent,
             std::int64_t cells, std::int64_t pitch, std::int64_t spacing, std::int64_t offset) {
  const std::string start = "注意：";
  if (offset < 0) {
    hints.push_back(start + words.firstCells + "有 " + std::to_string(-offset) + " 像素落在图片" +
                    words.startEdge + "之外；" + OffsetFix(words, 0) + " 可以放下。");
    return;
  }
  const std::int64_t inked = cells * pitch - spacing;
  const std::int64_t outside = inked + offset - extent;
  if (outside <= 0) return;
  // A larger picture keeps the same cells only while the offset is less
  // than a pitch; beyond, every size cuts them, and only the offset helps.
  const std::int64_t fittingExtent = inked + offset;
  const bool sizeFits = offset < pitch && kImageSizeRange.Contains(fittingExtent);
  const std::string sizeFix =
      sizeFits ? std::string(words.size) + "改为 " + std::to_string(fittingExtent) + " 像素或" : "";
  hints.push_back(start + words.lastCells + "有 " + std::to_string(outside) + " 像素落在图片" +
                  words.endEdge + "之外；" + sizeFix + OffsetFix(words, extent - inked) +
                  " 可以放下。");
}

}  // namespace

std::vector<std::string> CutCellsHints(const BookSettings& settings) {
  const Result<PageLayout> layout = ComputePageLayout(settings);
  if (!layout) return {};
  std::vector<std::string> hints;
  if (settings.vertical) {
    AddHint(hints, kColumnsLeftward, settings.imageWidth, layout->rowsPerPage, layout->rowPitch,
            layout->rowPitch - layout->cellSize, settings.textOffsetX);
    AddHint(hints, kCellsDown, settings.imageHeight, layout->cellsPerRow, layout->cellPitch,
            layout->cellPitch - layout->cellSize, settings.textOffsetY);
    return hints;
  }
  AddHint(hints, kAcross, settings.imageWidth, layout->cellsPerRow, layout->cellPitch,
          layout->cellPitch - layout->cellSize, settings.textOffsetX);
  AddHint(hints, kDown, settings.imageHeight, layout->rowsPerPage, layout->rowPitch,
          layout->rowPitch - layout->cellSize, settings.textOffsetY);
  return hints;
}

}  // namespace folio
