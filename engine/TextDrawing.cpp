#include "engine/TextDrawing.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/Cp936Codec.h"

namespace folio {
namespace {

// The pixel for each coverage level. Blending only between the two colours
// keeps a page at 256 colours at most.
using InkTable = std::array<std::uint32_t, 256>;

std::uint8_t Mix(std::uint8_t background, std::uint8_t text, int coverage) {
  return std::uint8_t((background * (255 - coverage) + text * coverage + 127) / 255);
}

// The table of the colours asked for last on this thread: a page draws all
// its rows, and a run all its pages, in the same two colours.
const InkTable& InkTableFor(const TextColors& colors) {
  thread_local InkTable table;
  thread_local std::optional<TextColors> madeFor;
  if (madeFor && madeFor->text == colors.text && madeFor->background == colors.background) {
    return table;
  }
  for (int c = 0; c < 256; ++c) {
    table[c] = PixelOf(Rgb(Mix(RedOf(colors.background), RedOf(colors.text), c),
                           Mix(GreenOf(colors.background), GreenOf(colors.text), c),
                           Mix(BlueOf(colors.background), BlueOf(colors.text), c)));
  }
  madeFor = colors;
  return table;
}

// `onPaper`: every pixel under the glyph is the background, so a pixel
// without coverage may be written as ink[0], the background, instead of
// being skipped. Ink and paper alternate too irregularly for a branch per
// pixel to be predicted, and the plain copy is what most glyphs take.
void BlendGlyph(Raster& raster, int left, int top, const Glyph& glyph, const InkTable& ink,
                bool onPaper) {
  const int firstColumn = std::max(0, -left);
  const int lastColumn = std::min(glyph.width, raster.Width() - left);
  const int firstRow = std::max(0, -top);
  const int lastRow = std::min(glyph.rows, raster.Height() - top);
  for (int gy = firstRow; gy < lastRow; ++gy) {
    std::uint32_t* pixel = raster.PixelRow(top + gy) + left;
    const std::uint8_t* coverage = &glyph.coverage[std::size_t(gy) * glyph.width];
    if (onPaper) {
      for (int gx = firstColumn; gx < lastColumn; ++gx) pixel[gx] = ink[coverage[gx]];
    } else {
      for (int gx = firstColumn; gx < lastColumn; ++gx) {
        if (coverage[gx] != 0) pixel[gx] = ink[coverage[gx]];
      }
    }
  }
}

}  // namespace

void DrawTextRow(Raster& raster, int x, int y, std::string_view row, const FontFace& face,
                 const TextColors& colors) {
  if (row.empty()) return;
  const InkTable& ink = InkTableFor(colors);
  const int cellBottom = y + face.CellHeight();
  const int thickness = face.LineThickness();
  int pen = x;
  for (char16_t character : Cp936ToUtf16(row)) {
    if (pen >= raster.Width()) break;  // the rest of the row lies past the right edge
    const GlyphRef drawn = face.GlyphFor(character);
    const Glyph& glyph = *drawn;
    const int next = pen + glyph.advance;
    raster.FillRect(pen, y, next, cellBottom, colors.background);
    const int left = pen + glyph.left;
    const int top = y + face.Ascent() - glyph.top;
    const bool insideCell =
        left >= pen && left + glyph.width <= next && top >= y && top + glyph.rows <= cellBottom;
    BlendGlyph(raster, left, top, glyph, ink, insideCell);
    if (face.Underlined()) {
      raster.FillRect(pen, y + face.UnderlineTop(), next, y + face.UnderlineTop() + thickness,
                      colors.text);
    }
    if (face.StruckOut()) {
      raster.FillRect(pen, y + face.StrikeOutTop(), next, y + face.StrikeOutTop() + thickness,
                      colors.text);
    }
    pen = next;
  }
}

}  // namespace folio
