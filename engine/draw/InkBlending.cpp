#include "engine/draw/InkBlending.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace folio {
namespace {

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

// Whether columns [first, last) of a row hold nothing but paper: one test for
// the whole span, without a branch per pixel, so that it vectorises.
bool IsPaper(const std::uint32_t* pixel, int first, int last, std::uint32_t paper) {
  std::uint32_t difference = 0;
  for (int x = first; x < last; ++x) difference |= pixel[x] ^ paper;
  return difference == 0;
}

}  // namespace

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

// Each pixel keeps the darker of its ink and the glyph's, so that the
// descenders of the row above and a neighbour's overhang stay whole. On
// paper the darker is always the glyph's (a level that leaves the telling
// channel at the paper's leaves every channel there), so a row that lands on
// clean paper, as most do, is copied without a branch per pixel, which ink
// and paper alternate too irregularly to predict. The raster mostly knows
// that the paper is clean; only where it cannot tell are the pixels read.
void BlendGlyph(Raster& raster, int left, int top, const Glyph& glyph, const TextColors& colors,
                const InkTable& ink, Span clip, Span rows) {
  const int firstColumn = std::max({0, -left, clip.left - left});
  const int lastColumn = std::min({glyph.width, raster.Width() - left, clip.right - left});
  if (firstColumn >= lastColumn) return;
  const int firstRow = std::max({0, -top, rows.left - top});
  const int lastRow = std::min({glyph.rows, raster.Height() - top, rows.right - top});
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

}  // namespace folio
