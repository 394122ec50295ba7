#pragma once

#include <cstdint>

#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"

namespace folio {

// How the book text falls into rows and pages. Every character gets a square
// cell as wide as the font is high; a cell is two bytes of book text. Rows
// and cells stand apart by the settings' spacing: n cells take n × pitch −
// spacing pixels, the last one having no paper after it.
struct PageLayout {
  std::int32_t cellsPerRow = 0;
  std::int32_t rowBytes = 0;  // 2 × cells per row
  std::int32_t rowsPerPage = 0;
  std::int32_t pageBytes = 0;  // book text on a full page
  std::int32_t rowPitch = 0;   // pixels from one row to the next: |font height| + line spacing
  std::int32_t cellPitch = 0;  // from one cell to the next: |font height| + character spacing
  std::int32_t cellSize = 0;   // a cell's own width and height: |font height|

  bool operator==(const PageLayout&) const = default;
};

// The bytes a full page holds back for its page mark when numbers are shown:
// the last three cells of its last row.
inline constexpr std::int32_t kPageMarkBytes = 6;

// The layout of a picture of imageWidth × imageHeight pixels with text of
// font height h (negative: character height; positive: cell height; both
// give the same layout). Refused, with the reason, when the settings leave no
// whole character cell or the font has no height.
Result<PageLayout> ComputePageLayout(std::int32_t imageWidth, std::int32_t imageHeight,
                                     std::int32_t fontHeight, bool showPageNumbers,
                                     std::int32_t lineSpacing = 0, std::int32_t charSpacing = 0);

// The settings' layout; for a vertical book a row is a column, cells
// counted down the picture's height and columns across its width.
Result<PageLayout> ComputePageLayout(const BookSettings& settings);

}  // namespace folio
