/*
 * Draws a page's rows onto a fresh raster of the background colour, across the page or, for a
 * vertical book, as columns from right to left. One cursor goes by reference through every row in
 * turn, so each row's placeholders continue from where the previous row's stopped.
 */
#include "engine/draw/PageDrawing.h"

#include "engine/draw/ColumnDrawing.h"
#include "engine/draw/TextDrawing.h"

namespace folio {

namespace {

// Right to left from textOffsetX pixels before the right edge.
void DrawColumns(Raster& raster, const std::vector<std::string_view>& rows,
                 const BookSettings& settings, const PageLayout& layout, const FontFace& face,
                 ClusterCursor& clusters) {
  const TextColors colors{settings.textColor, settings.backgroundColor};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Computed in long long so that a row index times the pitch cannot overflow. A right edge at
    // or left of 0 leaves this column and every later one off the picture.
    const long long right = static_cast<long long>(settings.imageWidth) - settings.textOffsetX -
                            static_cast<long long>(r) * layout.rowPitch;
    if (right <= 0) break;
    DrawTextColumn(raster, static_cast<int>(right), settings.textOffsetY, rows[r], clusters, face,
                   colors, layout.cellSize, layout.cellPitch - layout.cellSize);
  }
}

}  // namespace

Raster DrawPage(const std::vector<std::string_view>& rows, const BookSettings& settings,
                const PageLayout& layout, const FontFace& face, ClusterCursor clusters) {
  Raster raster(settings.imageWidth, settings.imageHeight, settings.backgroundColor);
  if (settings.vertical) {
    DrawColumns(raster, rows, settings, layout, face, clusters);
    return raster;
  }
  const TextColors colors{settings.textColor, settings.backgroundColor};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const long long y = settings.textOffsetY + static_cast<long long>(r) * layout.rowPitch;
    if (y >= raster.Height()) break;
    DrawTextRow(raster, settings.textOffsetX, static_cast<int>(y), rows[r], clusters, face, colors,
                layout.cellSize, layout.cellPitch - layout.cellSize);
  }
  return raster;
}

}  // namespace folio
