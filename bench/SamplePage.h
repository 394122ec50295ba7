#pragma once

#include "engine/ColorRef.h"
#include "engine/Raster.h"

namespace folio::bench {

// A page that compresses like a page of 12-pixel Chinese text: 18 rows of 14
// cells from (3, 3), each cell a glyph-like tangle of one-pixel strokes with
// grey-level ends, in `ink` on `paper`. The same every time. It stands in for
// a drawn page until benchmarks can draw real glyphs.
Raster SampleTextPage(int width = 176, int height = 224, ColorRef ink = Rgb(0, 0, 0),
                      ColorRef paper = Rgb(255, 255, 255));

}  // namespace folio::bench
