#pragma once

#include <string_view>

#include "engine/draw/InkBlending.h"
#include "engine/draw/Raster.h"
#include "engine/font/FontFace.h"
#include "engine/text/Clusters.h"

namespace folio {

// Draws one row of the book text as a vertical column whose em is
// `cellSize` pixels wide, its right edge at x = `right` and its first cell's
// top at `top`, on a raster already filled with the background. The cells
// keep the layout's grid down the column as DrawTextRow keeps it across a
// row: a character of two bytes takes a cell `cellSize` high, one of a
// single byte half of it, `cellSpacing` pixels of paper after each cell.
//
// Ideographs, full-width letters and wide clusters stand upright; the marks
// of VerticalForms take their vertical form, the stops and pauses set in
// the top-right quarter of their cell; single-byte characters (letters,
// digits, half-width marks) lie turned a quarter clockwise. Ink stays in
// its column, turned ink and marks in their cell as well, and only darkens. Underline and
// strike-out run down the column, on the side a horizontal row's lines turn to. Placeholders are
// drawn as the next clusters of `clusters`, as DrawTextRow draws them.
void DrawTextColumn(Raster& raster, int right, int top, std::string_view row,
                    ClusterCursor& clusters, const FontFace& face, const TextColors& colors,
                    int cellSize, int cellSpacing = 0);

}  // namespace folio
