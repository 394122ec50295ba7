#pragma once

#include <string>
#include <vector>

#include "engine/settings/BookSettings.h"

namespace folio {

// The layout fits whole character cells into the picture's size, but the
// text offsets then shift them all, so the outermost cells can stick out of
// the picture and be cut: at 240 × 320 pixels with 12-pixel characters a row
// holds 20 cells, 240 pixels, and the offset of 3 pushes the last 3 pixels of
// every row past the right edge. The layout stays as it is, since the pages
// and their count must not change; the user is told instead.

// One sentence, beginning "注意：", for each edge of the picture that cuts
// cells: how many pixels of the first or last column or row fall outside,
// and what would hold them (for a vertical book: the columns' bottom ends
// and the last column at the left edge) (the nearest picture size that keeps the same
// cells, or a text offset). Empty when every cell lies within the picture,
// and when the settings leave no whole cell, which is refused elsewhere.
std::vector<std::string> CutCellsHints(const BookSettings& settings);

}  // namespace folio
