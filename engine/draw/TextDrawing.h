#pragma once

#include <string_view>

#include "engine/draw/InkBlending.h"
#include "engine/draw/Raster.h"
#include "engine/font/FontFace.h"
#include "engine/settings/ColorRef.h"
#include "engine/text/Clusters.h"

namespace folio {

// Draws one row of code page 936 text with the top-left of its first cell at
// (x, y), on a raster already filled with the background. The row keeps the
// layout's grid whatever the font's advances: a character of two bytes takes
// one cell `cellWidth` pixels wide, one of a single byte half of it, and
// `cellSpacing` pixels of paper stand after each cell (half of them after a
// single-byte character's), so that a row's cells are cellWidth +
// cellSpacing apart. A glyph
// narrower than its cell sits in it as Chinese books set it (opening marks
// toward the next character, closing marks and stops toward the one before,
// anything else centred); a wider one is cut to its cell. Ink only darkens:
// nothing drawn erases the ink of a row above or of a neighbour, so rows may
// be drawn in any order. Underline and strike-out run across each cell.
// Nothing else is cut but at the raster's edges.
void DrawTextRow(Raster& raster, int x, int y, std::string_view row, const FontFace& face,
                 const TextColors& colors, int cellWidth, int cellSpacing = 0);

// The same for a row that may hold placeholders of clusters (see
// Clusters.h): each is drawn as the next cluster of `clusters`, in its
// face's own colours when it has them (an emoji: in greys on a page of grey
// text on grey paper), made smaller when the cell is too small for it.
// `clusters` ends past the row's clusters, where the next row's start.
void DrawTextRow(Raster& raster, int x, int y, std::string_view row, ClusterCursor& clusters,
                 const FontFace& face, const TextColors& colors, int cellWidth,
                 int cellSpacing = 0);

}  // namespace folio
