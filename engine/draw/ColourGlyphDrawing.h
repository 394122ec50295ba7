#pragma once

#include "engine/draw/Raster.h"
#include "engine/font/Glyph.h"

namespace folio {

// A colour glyph (an emoji) made smaller, keeping its shape and its middle,
// to fit `width` x `height`: a colour face's glyphs fill its em square,
// which a narrow cell or a short one does not hold. A copy of it when it
// fits already.
Glyph FitColourGlyph(const Glyph& glyph, int width, int height);

// Lays a colour glyph over what the raster holds, the top-left of its
// pixels at (left, top), in columns [clipLeft, clipRight) alone and cut at
// the raster's edges. `grey`: drawn in the grey of its colours' luminance,
// so that a page of grey text on grey paper stays grey.
void DrawColourGlyph(Raster& raster, int left, int top, const Glyph& glyph, int clipLeft,
                     int clipRight, bool grey);

}  // namespace folio
