#pragma once

#include <string_view>

#include "engine/ColorRef.h"
#include "engine/FontFace.h"
#include "engine/Raster.h"

namespace folio {

// The colours of drawn text: ink, and the opaque background of its cells.
struct TextColors {
  ColorRef text = 0;
  ColorRef background = 0xFFFFFF;
};

// Draws one row of code page 936 text with the top-left of its first cell at
// (x, y): each character's cell (its advance x the face's cell height) is
// painted with the background, then its glyph is blended between the two
// colours, then its underline and strike-out. Nothing is cut but at the
// raster's edges.
void DrawTextRow(Raster& raster, int x, int y, std::string_view row, const FontFace& face,
                 const TextColors& colors);

}  // namespace folio
