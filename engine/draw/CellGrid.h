#pragma once

#include <cstddef>

#include "engine/draw/InkBlending.h"

namespace folio {

// The grid of a row's cells: a byte of book text is half a cell, and the
// cells stand a cell pitch apart, whether the row runs across the picture
// or down it.

// Where the character whose first byte is at `offset` starts on its row
// (or down its column),
// `cellPitch` pixels a cell. Widened: a cell index times a cell pitch may
// pass what an int holds on a row that lies far past the right edge anyway.
inline long long CellLeft(int x, std::size_t offset, int cellPitch) {
  return x + (static_cast<long long>(offset) * cellPitch) / 2;
}

// The columns (or rows) of the character from byte `start` to byte `end`: up to the
// next one's start but for the spacing that stands after it.
inline Span CellOf(int x, std::size_t start, std::size_t end, int cellWidth, int cellSpacing) {
  const int pitch = cellWidth + cellSpacing;
  const long long gap = (static_cast<long long>(end - start) * cellSpacing) / 2;
  return {int(CellLeft(x, start, pitch)), int(CellLeft(x, end, pitch) - gap)};
}

}  // namespace folio
