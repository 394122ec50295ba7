#include "engine/draw/TextDrawing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/draw/CellGrid.h"
#include "engine/draw/ColourGlyphDrawing.h"
#include "engine/draw/InkBlending.h"
#include "engine/draw/RowCharacters.h"
#include "engine/encoding/Cp936Codec.h"

namespace folio {
namespace {

bool OpensToTheNext(char16_t c) {
  return c == u'“' || c == u'‘' || c == u'《' || c == u'「' || c == u'『' || c == u'（' ||
         c == u'〈' || c == u'【' || c == u'〔' || c == u'［' || c == u'｛' || c == u'〖';
}

bool ClosesOnThePrevious(char16_t c) {
  return c == u'”' || c == u'’' || c == u'》' || c == u'」' || c == u'』' || c == u'）' ||
         c == u'〉' || c == u'】' || c == u'〕' || c == u'］' || c == u'｝' || c == u'〗' ||
         c == u'。' || c == u'，' || c == u'、' || c == u'；' || c == u'：' || c == u'！' ||
         c == u'？' || c == u'．';
}

// Where the pen stands for a glyph of `advance` in the cell [cell.left,
// cell.right). A glyph as wide as its cell starts at the cell's left edge, as
// it always has.
int PenInCell(char16_t character, int advance, Span cell) {
  const int room = cell.right - cell.left - advance;
  if (room == 0) return cell.left;
  if (room > 0 && OpensToTheNext(character)) return cell.left + room;
  if (room > 0 && ClosesOnThePrevious(character)) return cell.left;
  return cell.left + room / 2;
}

// Where a glyph's ink goes in its cell, and the columns it may ink.
struct InkPlace {
  int left = 0;  // the column of the glyph's first ink
  Span clip;
};

// Upright ink stays within its cell (a glyph whose ink is wider than the
// font's own advance, such as ⅷ or a box-drawing line, would touch its
// neighbours); a slanted glyph keeps its overhang, which italic type is made
// with, and loses only what lies beyond a cell narrower than its advance.
InkPlace PlaceInk(char16_t character, const Glyph& glyph, Span cell, bool italic) {
  const int cellWidth = cell.right - cell.left;
  const int centred = cell.left + (cellWidth - glyph.width) / 2;
  const int left = PenInCell(character, glyph.advance, cell) + glyph.left;
  if (italic) {
    if (glyph.advance > cellWidth) return {centred, cell};
    return {left, {left, left + glyph.width}};
  }
  if (glyph.width > cellWidth) return {centred, cell};
  return {std::clamp(left, cell.left, cell.right - glyph.width), cell};
}

// The parts of a row's drawing that stay the same from one character to the
// next.
struct RowPen {
  Raster& raster;
  int x;
  int y;
  std::size_t rowBytes;
  const FontFace& face;
  const TextColors& colors;
  int cellWidth;
  int cellSpacing;
};

void DrawGlyphInCell(const RowPen& pen, char16_t character, const Glyph& glyph, Span cell,
                     const InkTable& ink) {
  if (!glyph.InColour()) {
    const InkPlace place = PlaceInk(character, glyph, cell, pen.face.Italic());
    BlendGlyph(pen.raster, place.left, pen.y + pen.face.Ascent() - glyph.top, glyph, pen.colors,
               ink, place.clip, {0, pen.raster.Height()});
    return;
  }
  const Glyph fitted = FitColourGlyph(glyph, cell.right - cell.left, pen.face.CellHeight());
  const InkPlace place = PlaceInk(character, fitted, cell, false);
  const bool greyPage = IsGreyColor(pen.colors.text) && IsGreyColor(pen.colors.background);
  DrawColourGlyph(pen.raster, place.left, pen.y + pen.face.Ascent() - fitted.top, fitted,
                  place.clip.left, place.clip.right, greyPage);
}

// Draws `characters` (each with a code page 936 unit and the offset of its
// first byte) taking each one's glyph from `glyphOf`.
template <typename Characters, typename GlyphOf>
void DrawCharacters(const RowPen& pen, const Characters& characters, GlyphOf glyphOf) {
  const int cellPitch = pen.cellWidth + pen.cellSpacing;
  // The rest of the row lies past the right edge.
  const auto pastTheEdge = [&](std::size_t i) {
    return i == characters.size() ||
           CellLeft(pen.x, characters[i].offset, cellPitch) >= pen.raster.Width();
  };
  if (pastTheEdge(0)) return;
  const InkTable& ink = InkTableFor(pen.colors);
  const FontFace& face = pen.face;
  const int thickness = face.LineThickness();
  // A book draws thousands of different glyphs, more than the caches hold.
  // Each one is looked up, and its memory asked for, while the one before it
  // is drawn, so that the wait for memory overlaps the drawing.
  GlyphRef next = glyphOf(characters[0]);
  for (std::size_t i = 0; !pastTheEdge(i); ++i) {
    const GlyphRef drawn = std::move(next);
    if (!pastTheEdge(i + 1)) {
      next = glyphOf(characters[i + 1]);
      __builtin_prefetch(&*next);
    }
    const std::size_t end = i + 1 < characters.size() ? characters[i + 1].offset : pen.rowBytes;
    const Span cell = CellOf(pen.x, characters[i].offset, end, pen.cellWidth, pen.cellSpacing);
    DrawGlyphInCell(pen, characters[i].unit, *drawn, cell, ink);
    if (face.Underlined()) {
      pen.raster.FillRect(cell.left, pen.y + face.UnderlineTop(), cell.right,
                          pen.y + face.UnderlineTop() + thickness, pen.colors.text);
    }
    if (face.StruckOut()) {
      pen.raster.FillRect(cell.left, pen.y + face.StrikeOutTop(), cell.right,
                          pen.y + face.StrikeOutTop() + thickness, pen.colors.text);
    }
  }
}

}  // namespace

void DrawTextRow(Raster& raster, int x, int y, std::string_view row, ClusterCursor& clusters,
                 const FontFace& face, const TextColors& colors, int cellWidth, int cellSpacing) {
  const RowPen pen{raster, x, y, row.size(), face, colors, cellWidth, cellSpacing};
  if (!HoldsClusters(row)) {
    DrawCharacters(pen, Cp936Characters(row),
                   [&face](const PlacedCharacter& c) { return face.GlyphFor(c.unit); });
    return;
  }
  DrawCharacters(pen, RowCharacters(row, clusters), [&face](const RowCharacter& c) {
    return c.isCluster ? face.ClusterGlyph(c.cluster) : face.GlyphFor(c.unit);
  });
}

void DrawTextRow(Raster& raster, int x, int y, std::string_view row, const FontFace& face,
                 const TextColors& colors, int cellWidth, int cellSpacing) {
  ClusterCursor none;
  DrawTextRow(raster, x, y, row, none, face, colors, cellWidth, cellSpacing);
}

}  // namespace folio
