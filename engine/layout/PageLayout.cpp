#include "engine/layout/PageLayout.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace folio {

namespace {

std::string NoWholeCellMessage(std::int64_t pitch, std::int32_t width, std::int32_t height) {
  return std::to_string(pitch) + " 像素高的字在 " + std::to_string(width) + " × " +
         std::to_string(height) +
         " 像素的图片上放不下一个完整的字符格。请把图片放大，或选用小一些的字体。";
}

// The layout of rows `rowExtent` pixels long stacked over `stackExtent`
// pixels, in a picture the user knows as width × height.
Result<PageLayout> RowsInExtents(std::int32_t rowExtent, std::int32_t stackExtent,
                                 std::int32_t fontHeight, bool showPageNumbers,
                                 std::int32_t lineSpacing, std::int32_t charSpacing,
                                 std::int32_t imageWidth, std::int32_t imageHeight) {
  if (fontHeight == 0) {
    return Error{"字体的高度是 0，无法排版。请在字体中选择一个字号。"};
  }
  // Widened so that no setting, however odd, can overflow the arithmetic;
  // division truncates toward zero as the layout has always done. n cells
  // fit in w pixels when n × size + (n − 1) × spacing ≤ w, that is when
  // n ≤ (w + spacing) / (size + spacing): w / size without spacing.
  const std::int64_t size = std::llabs(std::int64_t{fontHeight});
  const std::int64_t cellPitch = size + charSpacing;
  const std::int64_t rowPitch = size + lineSpacing;
  const std::int64_t cellsPerRow = std::llabs((std::int64_t{rowExtent} + charSpacing) / cellPitch);
  const std::int64_t rowsPerPage = std::llabs((std::int64_t{stackExtent} + lineSpacing) / rowPitch);
  if (cellsPerRow == 0 || rowsPerPage == 0) {
    return Error{NoWholeCellMessage(size, imageWidth, imageHeight)};
  }
  const std::int64_t rowBytes = 2 * cellsPerRow;
  std::int64_t pageBytes = rowsPerPage * rowBytes;
  if (showPageNumbers && rowBytes > kPageMarkBytes) pageBytes -= kPageMarkBytes;
  if (pageBytes > std::numeric_limits<std::int32_t>::max()) {
    return Error{"图片相对于字体太大，一页放得下的文字超出了程序能处理的范围。"};
  }
  return PageLayout{static_cast<std::int32_t>(cellsPerRow), static_cast<std::int32_t>(rowBytes),
                    static_cast<std::int32_t>(rowsPerPage), static_cast<std::int32_t>(pageBytes),
                    static_cast<std::int32_t>(rowPitch),    static_cast<std::int32_t>(cellPitch),
                    static_cast<std::int32_t>(size)};
}

}  // namespace

Result<PageLayout> ComputePageLayout(std::int32_t imageWidth, std::int32_t imageHeight,
                                     std::int32_t fontHeight, bool showPageNumbers,
                                     std::int32_t lineSpacing, std::int32_t charSpacing) {
  return RowsInExtents(imageWidth, imageHeight, fontHeight, showPageNumbers, lineSpacing,
                       charSpacing, imageWidth, imageHeight);
}

// A vertical book's columns are the rows of the picture turned a quarter:
// as long as the picture is high, as many as its width holds.
Result<PageLayout> ComputePageLayout(const BookSettings& settings) {
  const std::int32_t rowExtent = settings.vertical ? settings.imageHeight : settings.imageWidth;
  const std::int32_t stackExtent = settings.vertical ? settings.imageWidth : settings.imageHeight;
  return RowsInExtents(rowExtent, stackExtent, settings.fontSpec.lfHeight, settings.showPageNumbers,
                       settings.lineSpacing, settings.charSpacing, settings.imageWidth,
                       settings.imageHeight);
}

}  // namespace folio
