/*
 * Reshapes rendered glyphs for drawing: turns one a quarter clockwise for a vertical column, and
 * trims the blank margins off an ink glyph while keeping its ink where it stood.
 */
#include "engine/font/Glyph.h"

#include <algorithm>

namespace folio {

// A pixel (x, y) of the horizontal em box lands at (em − 1 − y, x) of the
// turned one: the top of the row becomes the right of the column.
Glyph TurnedQuarter(const Glyph& upright, int em, int ascent) {
  Glyph turned;
  turned.width = upright.rows;
  turned.rows = upright.width;
  turned.advance = upright.advance;
  turned.missing = upright.missing;
  turned.turned = true;
  // Rows from the em box's top down to the glyph's first row.
  const int firstRowFromTop = ascent - upright.top;
  // The upright's last row lands leftmost: em 16, ascent 14, top 13 and 12 rows give 1 row above,
  // so left is 16 − 1 − 12 = 3.
  turned.left = em - firstRowFromTop - upright.rows;
  turned.top = upright.left;
  turned.coverage.resize(upright.coverage.size());
  const bool colour = upright.InColour();
  if (colour) turned.colour.resize(upright.colour.size());
  for (int y = 0; y < upright.rows; ++y) {
    for (int x = 0; x < upright.width; ++x) {
      const std::size_t from = std::size_t(y) * upright.width + x;
      const std::size_t to = std::size_t(x) * turned.width + (upright.rows - 1 - y);
      turned.coverage[to] = upright.coverage[from];
      if (colour) turned.colour[to] = upright.colour[from];
    }
  }
  return turned;
}

Glyph CroppedToInk(const Glyph& glyph) {
  // The box starts inverted, so a glyph with no ink leaves left ≥ right.
  int left = glyph.width, right = 0, top = glyph.rows, bottom = 0;
  for (int y = 0; y < glyph.rows; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      if (glyph.coverage[std::size_t(y) * glyph.width + x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  // Colour glyphs come back whole, since their colour pixels are not cut.
  if (left >= right || glyph.InColour()) return glyph;
  Glyph cropped = glyph;
  cropped.left = glyph.left + left;
  // `top` counts up from the baseline, so dropping rows lowers it.
  cropped.top = glyph.top - top;
  cropped.width = right - left;
  cropped.rows = bottom - top;
  cropped.coverage.clear();
  for (int y = top; y < bottom; ++y) {
    const auto row = glyph.coverage.begin() + std::ptrdiff_t(y) * glyph.width;
    cropped.coverage.insert(cropped.coverage.end(), row + left, row + right);
  }
  return cropped;
}

}  // namespace folio
