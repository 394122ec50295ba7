#include "engine/draw/ColumnDrawing.h"

#include <algorithm>

#include "engine/draw/CellGrid.h"
#include "engine/draw/ColourGlyphDrawing.h"
#include "engine/draw/RowCharacters.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/font/VerticalForms.h"

namespace folio {
namespace {

// The parts of a column's drawing that stay the same from one character to
// the next.
struct ColumnPen {
  Raster& raster;
  Span across;  // the column's em, left to right
  int top;
  std::size_t rowBytes;
  const FontFace& face;
  const TextColors& colors;
  const InkTable& ink;
  int cellSize;
  int cellSpacing;
};

// Where a glyph's first pixel lands in the cell [across] × [along].
struct InkOrigin {
  int x = 0;
  int y = 0;
};

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// Ink that fits its cell is moved into it rather than cut: a face's glyph
// may reach a pixel past its em (WenQuanYi Zen Hei's ideographs at 12
// pixels, a digit's descender turned into the next column).
int Within(int position, int size, Span span) {
  if (size > span.right - span.left) return position;
  return Clamp(position, span.left, span.right - size);
}

// Upright as in a row: centred across by its advance, on the row's
// baseline measured from the cell's top.
InkOrigin UprightOrigin(const ColumnPen& pen, const Glyph& glyph, Span along) {
  const int width = pen.across.right - pen.across.left;
  const int x = pen.across.left + (width - glyph.advance) / 2 + glyph.left;
  const int y = along.left + pen.face.Ascent() - glyph.top;
  return {Within(x, glyph.width, pen.across), Within(y, glyph.rows, along)};
}

// Turned: across as its turning put it, centred along by its advance.
InkOrigin TurnedOrigin(const ColumnPen& pen, const Glyph& glyph, Span along) {
  const int length = along.right - along.left;
  const int x = pen.across.left + glyph.left;
  const int y = along.left + (length - glyph.advance) / 2 + glyph.top;
  return {Within(x, glyph.width, pen.across), Within(y, glyph.rows, along)};
}

// A stop or pause: its ink centred in the cell's top-right quarter, as far
// as the ink fits in it, and never out of the cell.
InkOrigin TopRightOrigin(const ColumnPen& pen, const Glyph& glyph, Span along) {
  const int width = pen.across.right - pen.across.left;
  const int length = along.right - along.left;
  const int quarterLeft = pen.across.left + width / 2;
  const int x = quarterLeft + (pen.across.right - quarterLeft - glyph.width) / 2;
  const int y = along.left + (length / 2 - glyph.rows) / 2;
  return {Clamp(x, pen.across.left, pen.across.right - glyph.width),
          Clamp(y, along.left, along.right - glyph.rows)};
}

void DrawLines(const ColumnPen& pen, Span along) {
  const FontFace& face = pen.face;
  const int thickness = face.LineThickness();
  // A row's line `top` pixels below the top of the row stands that far left
  // of the column's right edge once turned.
  const auto line = [&](int top) {
    const int x = pen.across.right - top - thickness;
    pen.raster.FillRect(x, along.left, x + thickness, along.right, pen.colors.text);
  };
  if (face.Underlined()) line(face.UnderlineTop());
  if (face.StruckOut()) line(face.StrikeOutTop());
}

void DrawGlyphInCell(const ColumnPen& pen, char32_t character, const Glyph& glyph, Span along) {
  const InkOrigin origin = glyph.turned                ? TurnedOrigin(pen, glyph, along)
                           : SitsInTopRight(character) ? TopRightOrigin(pen, glyph, along)
                                                       : UprightOrigin(pen, glyph, along);
  if (!glyph.InColour()) {
    // Upright ink may reach past its em along the column, as a row's
    // reaches past its em into the next row; turned ink is held to its cell
    // as a row holds ink to its columns.
    const bool upright = !glyph.turned && !SitsInTopRight(character);
    const Span rows = upright ? Span{0, pen.raster.Height()} : along;
    BlendGlyph(pen.raster, origin.x, origin.y, glyph, pen.colors, pen.ink, pen.across, rows);
    return;
  }
  const Glyph fitted =
      FitColourGlyph(glyph, pen.across.right - pen.across.left, along.right - along.left);
  const InkOrigin place =
      glyph.turned ? TurnedOrigin(pen, fitted, along)
                   : InkOrigin{pen.across.left + (pen.cellSize - fitted.width) / 2,
                               along.left + (along.right - along.left - fitted.rows) / 2};
  const bool greyPage = IsGreyColor(pen.colors.text) && IsGreyColor(pen.colors.background);
  DrawColourGlyph(pen.raster, place.x, place.y, fitted, pen.across.left, pen.across.right,
                  greyPage);
}

template <typename Characters, typename GlyphOf>
void DrawCharacters(const ColumnPen& pen, const Characters& characters, GlyphOf glyphOf) {
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::size_t end = i + 1 < characters.size() ? characters[i + 1].offset : pen.rowBytes;
    const Span along = CellOf(pen.top, characters[i].offset, end, pen.cellSize, pen.cellSpacing);
    if (along.left >= pen.raster.Height()) return;
    const bool halfWidth = end - characters[i].offset == 1;
    // Rows padded to their end (paragraphs, the page mark) hold many
    // spaces, which have no ink to turn.
    if (!(halfWidth && characters[i].unit == u' ')) {
      DrawGlyphInCell(pen, characters[i].unit, *glyphOf(characters[i], halfWidth), along);
    }
    DrawLines(pen, along);
  }
}

// A single-byte character lies turned; a double-byte one stands, in its
// vertical form where it has one.
GlyphRef ColumnGlyph(const FontFace& face, char16_t unit, bool halfWidth) {
  return halfWidth ? face.TurnedGlyphFor(unit) : face.VerticalGlyphFor(unit);
}

}  // namespace

void DrawTextColumn(Raster& raster, int right, int top, std::string_view row,
                    ClusterCursor& clusters, const FontFace& face, const TextColors& colors,
                    int cellSize, int cellSpacing) {
  const ColumnPen pen{raster, {right - cellSize, right}, top,      row.size(), face,
                      colors, InkTableFor(colors),       cellSize, cellSpacing};
  if (pen.across.right <= 0) return;
  if (!HoldsClusters(row)) {
    DrawCharacters(pen, Cp936Characters(row), [&face](const PlacedCharacter& c, bool halfWidth) {
      return ColumnGlyph(face, c.unit, halfWidth);
    });
    return;
  }
  // A cluster stands upright, a narrow one too: what it holds (a letter with
  // its marks, an emoji) is not known to read sideways.
  DrawCharacters(pen, RowCharacters(row, clusters), [&face](const RowCharacter& c, bool halfWidth) {
    return c.isCluster ? face.ClusterGlyph(c.cluster) : ColumnGlyph(face, c.unit, halfWidth);
  });
}

}  // namespace folio
