#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/draw/Raster.h"
#include "engine/settings/ColorRef.h"

namespace folio {

// A picture as palette indices, for formats that store at most 256 colours.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<ColorRef> palette;
  std::vector<std::uint8_t> indices;  // width x height, rows top to bottom
};

// The raster with a palette of at most `maxColors` (2 to 256) entries. A page
// with no more colours than that, which a page of text in one colour on one
// background always is, keeps its exact colours, in the order they first
// appear. Otherwise the colours are cut down by median cut: every colour
// becomes the mean of a group of near colours, so the picture stays close
// to the original without a pattern of dither dots over thin strokes.
IndexedImage ToIndexedImage(const Raster& raster, int maxColors = 256);

// One row of `width` indices, each below 2^bits (1, 2 or 4), packed from the
// high bits of each byte down, as PNG and TIFF both store them; a row that
// ends in the middle of a byte leaves its low bits 0.
void PackIndexRow(const std::uint8_t* indices, int width, int bits, std::uint8_t* out);

// The raster with its own colours as the palette, in the order they first
// appear; nothing when it shows more than `maxColors` (1 to 256) colours.
std::optional<IndexedImage> ToExactIndexedImage(const Raster& raster, int maxColors = 256);

}  // namespace folio
