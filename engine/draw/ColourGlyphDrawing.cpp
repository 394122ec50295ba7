/*
 * Shrinks colour glyphs to fit a cell and lays them onto a raster. FitColourGlyph scales the
 * premultiplied colour pixels and rebuilds the coverage from their alpha. DrawColourGlyph clips
 * the glyph to the raster and to the column range, then lays each pixel that has some alpha over
 * the one beneath, greyed first when asked.
 */
#include "engine/draw/ColourGlyphDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/font/PixelScaling.h"

namespace folio {
namespace {

std::uint32_t ChannelOf(std::uint32_t pixel, int channel) {
  return (pixel >> (8 * channel)) & 0xFF;
}

// The luminance of a premultiplied pixel in each colour channel (ITU-R
// BT.601's weights), its alpha kept: premultiplied still, since luminance
// is a sum of the channels.
std::uint32_t Greyed(std::uint32_t pixel) {
  // The weights sum to 256, so the shift divides by 256, and the +128 rounds. For white, (256 ×
  // 255 + 128) >> 8 gives 255.
  const std::uint32_t luma =
      (29 * ChannelOf(pixel, 0) + 150 * ChannelOf(pixel, 1) + 77 * ChannelOf(pixel, 2) + 128) >> 8;
  return (pixel & 0xFF000000u) | (luma << 16) | (luma << 8) | luma;
}

// A premultiplied pixel over an opaque one; the raster's unused byte stays 0.
std::uint32_t Over(std::uint32_t source, std::uint32_t under) {
  // The source is premultiplied, so its channels already hold its share. Only the pixel beneath is
  // scaled, by what the alpha lets through and rounded. The sum is capped at 255.
  const std::uint32_t clear = 255 - (source >> 24);
  std::uint32_t out = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const std::uint32_t value =
        ChannelOf(source, channel) + (ChannelOf(under, channel) * clear + 127) / 255;
    out |= std::min<std::uint32_t>(value, 255) << (8 * channel);
  }
  return out;
}

}  // namespace

Glyph FitColourGlyph(const Glyph& glyph, int width, int height) {
  if (glyph.width <= width && glyph.rows <= height) return glyph;
  // The smaller ratio keeps the shape. For example, a 40 × 40 glyph fitted to 24 × 30 scales by
  // 0.6 to 24 × 24.
  const double scale = std::min(double(width) / glyph.width, double(height) / glyph.rows);
  Glyph fitted;
  fitted.width = std::max(1, int(std::lround(glyph.width * scale)));
  fitted.rows = std::max(1, int(std::lround(glyph.rows * scale)));
  // Half the lost width moves the left edge right, and half the lost rows move the top down, since
  // top counts upward. The advance shrinks by the whole width lost.
  fitted.left = glyph.left + (glyph.width - fitted.width) / 2;
  fitted.top = glyph.top - (glyph.rows - fitted.rows) / 2;
  fitted.advance = glyph.advance - (glyph.width - fitted.width);
  fitted.missing = glyph.missing;
  fitted.colour = ScalePixels(glyph.colour.data(), glyph.width, glyph.rows, glyph.width,
                              fitted.width, fitted.rows);
  fitted.coverage.resize(fitted.colour.size());
  for (std::size_t i = 0; i < fitted.colour.size(); ++i) {
    fitted.coverage[i] = std::uint8_t(fitted.colour[i] >> 24);
  }
  return fitted;
}

void DrawColourGlyph(Raster& raster, int left, int top, const Glyph& glyph, int clipLeft,
                     int clipRight, bool grey) {
  const int firstColumn = std::max({0, -left, clipLeft - left});
  const int lastColumn = std::min({glyph.width, raster.Width() - left, clipRight - left});
  if (firstColumn >= lastColumn) return;
  const int firstRow = std::max(0, -top);
  const int lastRow = std::min(glyph.rows, raster.Height() - top);
  for (int gy = firstRow; gy < lastRow; ++gy) {
    // Adding left to the row's start lets gx index the raster in the glyph's own columns.
    std::uint32_t* pixel =
        raster.PaintRow(top + gy, left + firstColumn, left + lastColumn, grey) + left;
    const std::uint32_t* source = &glyph.colour[std::size_t(gy) * glyph.width];
    for (int gx = firstColumn; gx < lastColumn; ++gx) {
      if ((source[gx] >> 24) == 0) continue;
      pixel[gx] = Over(grey ? Greyed(source[gx]) : source[gx], pixel[gx]);
    }
  }
}

}  // namespace folio
