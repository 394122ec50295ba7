#include "engine/draw/TextDrawing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/draw/ColourGlyphDrawing.h"
#include "engine/draw/RowCharacters.h"
#include "engine/encoding/Cp936Codec.h"

namespace folio {
namespace {

// The pixel for each coverage level, and how much ink each level holds.
// Blending only between the two colours keeps a page at 256 colours at
// most; the ink of a pixel already drawn is read back from the one channel
// in which the two colours differ most.
struct InkTable {
  std::array<std::uint32_t, 256> pixel{};
  std::array<int, 256> level{};
  int channelShift = 0;  // of the telling channel in a pixel
  int paperValue = 0;    // that channel's value in the background

  int LevelOf(std::uint32_t existing) const {
    return std::abs(int((existing >> channelShift) & 0xFF) - paperValue);
  }
};

std::uint8_t Mix(std::uint8_t background, std::uint8_t text, int coverage) {
  return std::uint8_t((background * (255 - coverage) + text * coverage + 127) / 255);
}

InkTable MakeInkTable(const TextColors& colors) {
  InkTable table;
  for (int c = 0; c < 256; ++c) {
    table.pixel[c] = PixelOf(Rgb(Mix(RedOf(colors.background), RedOf(colors.text), c),
                                 Mix(GreenOf(colors.background), GreenOf(colors.text), c),
                                 Mix(BlueOf(colors.background), BlueOf(colors.text), c)));
  }
  // Pixels are blue, green, red from the lowest byte up.
  const std::array<int, 3> paper = {BlueOf(colors.background), GreenOf(colors.background),
                                    RedOf(colors.background)};
  const std::array<int, 3> ink = {BlueOf(colors.text), GreenOf(colors.text), RedOf(colors.text)};
  int channel = 0;
  for (int k = 1; k < 3; ++k) {
    if (std::abs(ink[k] - paper[k]) > std::abs(ink[channel] - paper[channel])) channel = k;
  }
  table.channelShift = 8 * channel;
  table.paperValue = paper[channel];
  for (int c = 0; c < 256; ++c) table.level[c] = table.LevelOf(table.pixel[c]);
  return table;
}

// The table of the colours asked for last on this thread: a page draws all
// its rows, and a run all its pages, in the same two colours.
const InkTable& InkTableFor(const TextColors& colors) {
  thread_local InkTable table;
  thread_local std::optional<TextColors> madeFor;
  if (madeFor && madeFor->text == colors.text && madeFor->background == colors.background) {
    return table;
  }
  table = MakeInkTable(colors);
  madeFor = colors;
  return table;
}

// Columns [left, right) of the raster a glyph may ink.
struct Span {
  int left = 0;
  int right = 0;
};

// Whether columns [first, last) of a row hold nothing but paper: one test for
// the whole span, without a branch per pixel, so that it vectorises.
bool IsPaper(const std::uint32_t* pixel, int first, int last, std::uint32_t paper) {
  std::uint32_t difference = 0;
  for (int x = first; x < last; ++x) difference |= pixel[x] ^ paper;
  return difference == 0;
}

// Each pixel keeps the darker of its ink and the glyph's, so that the
// descenders of the row above and a neighbour's overhang stay whole. On
// paper the darker is always the glyph's (a level that leaves the telling
// channel at the paper's leaves every channel there), so a row that lands on
// clean paper, as most do, is copied without a branch per pixel, which ink
// and paper alternate too irregularly to predict. The raster mostly knows
// that the paper is clean; only where it cannot tell are the pixels read.
void BlendGlyph(Raster& raster, int left, int top, const Glyph& glyph, const TextColors& colors,
                const InkTable& ink, Span clip) {
  const int firstColumn = std::max({0, -left, clip.left - left});
  const int lastColumn = std::min({glyph.width, raster.Width() - left, clip.right - left});
  if (firstColumn >= lastColumn) return;
  const int firstRow = std::max(0, -top);
  const int lastRow = std::min(glyph.rows, raster.Height() - top);
  for (int gy = firstRow; gy < lastRow; ++gy) {
    const int y = top + gy;
    const bool onPaper =
        raster.KnownToHold(colors.background, y, left + firstColumn, left + lastColumn) ||
        IsPaper(std::as_const(raster).PixelRow(y) + left, firstColumn, lastColumn, ink.pixel[0]);
    std::uint32_t* pixel =
        raster.BlendRow(y, left + firstColumn, left + lastColumn, colors.text, colors.background) +
        left;
    const std::uint8_t* coverage = &glyph.coverage[std::size_t(gy) * glyph.width];
    if (onPaper) {
      for (int gx = firstColumn; gx < lastColumn; ++gx) pixel[gx] = ink.pixel[coverage[gx]];
      continue;
    }
    for (int gx = firstColumn; gx < lastColumn; ++gx) {
      const std::uint8_t level = coverage[gx];
      if (level != 0 && ink.level[level] > ink.LevelOf(pixel[gx])) pixel[gx] = ink.pixel[level];
    }
  }
}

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

// Where the character whose first byte is at `offset` starts on the row,
// `cellPitch` pixels a cell. Widened: a cell index times a cell pitch may
// pass what an int holds on a row that lies far past the right edge anyway.
long long CellLeft(int x, std::size_t offset, int cellPitch) {
  return x + (static_cast<long long>(offset) * cellPitch) / 2;
}

// The columns of the character from byte `start` to byte `end`: up to the
// next one's start but for the spacing that stands after it.
Span CellOf(int x, std::size_t start, std::size_t end, int cellWidth, int cellSpacing) {
  const int pitch = cellWidth + cellSpacing;
  const long long gap = (static_cast<long long>(end - start) * cellSpacing) / 2;
  return {int(CellLeft(x, start, pitch)), int(CellLeft(x, end, pitch) - gap)};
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
               ink, place.clip);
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
