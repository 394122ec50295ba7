#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

#include "engine/draw/Raster.h"
#include "engine/font/Glyph.h"
#include "engine/settings/ColorRef.h"

namespace folio {

// The colours of drawn text: ink, and the paper it is drawn on.
struct TextColors {
  ColorRef text = 0;
  ColorRef background = 0xFFFFFF;
};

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

// Columns [left, right) of the raster a glyph may ink, or rows [left,
// right) of them.
struct Span {
  int left = 0;
  int right = 0;
};

// The table of the colours asked for last on this thread: a page draws all
// its rows, and a run all its pages, in the same two colours.
const InkTable& InkTableFor(const TextColors& colors);

// The glyph's coverage laid on the raster with its first pixel at (left,
// top), in columns `clip` and rows `rows` alone, cut at the raster's edges.
// Ink only darkens: a pixel keeps the darker of its ink and the glyph's.
void BlendGlyph(Raster& raster, int left, int top, const Glyph& glyph, const TextColors& colors,
                const InkTable& ink, Span clip, Span rows);

}  // namespace folio
