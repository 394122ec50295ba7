#include "bench/SamplePage.h"

#include <cstdint>

namespace folio::bench {
namespace {

constexpr int kCell = 12;

// A fixed small generator, so that every run measures the same page.
class Dice {
 public:
  int Roll(int sides) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return int((state_ >> 33) % std::uint64_t(sides));
  }

 private:
  std::uint64_t state_ = 936;
};

ColorRef Mix(ColorRef paper, ColorRef ink, int inkShare /* of 255 */) {
  const auto channel = [&](std::uint8_t p, std::uint8_t i) {
    return std::uint8_t((p * (255 - inkShare) + i * inkShare + 127) / 255);
  };
  return Rgb(channel(RedOf(paper), RedOf(ink)), channel(GreenOf(paper), GreenOf(ink)),
             channel(BlueOf(paper), BlueOf(ink)));
}

void DrawGlyph(Raster& page, int left, int top, ColorRef ink, ColorRef paper, Dice& dice) {
  const int strokes = 4 + dice.Roll(5);
  for (int s = 0; s < strokes; ++s) {
    const bool across = dice.Roll(2) == 0;
    const int at = 1 + dice.Roll(kCell - 2);
    const int from = dice.Roll(5);
    const int to = kCell - 1 - dice.Roll(5);
    if (across) {
      page.FillRect(left + from, top + at, left + to, top + at + 1, ink);
      page.FillRect(left + to, top + at, left + to + 1, top + at + 1, Mix(paper, ink, 96));
    } else {
      page.FillRect(left + at, top + from, left + at + 1, top + to, ink);
      page.FillRect(left + at, top + to, left + at + 1, top + to + 1, Mix(paper, ink, 160));
    }
  }
}

}  // namespace

Raster SampleTextPage(int width, int height, ColorRef ink, ColorRef paper) {
  Raster page(width, height);
  page.Fill(paper);
  Dice dice;
  for (int top = 3; top + kCell <= height; top += kCell) {
    for (int left = 3; left + kCell <= width; left += kCell) {
      DrawGlyph(page, left, top, ink, paper, dice);
    }
  }
  return page;
}

}  // namespace folio::bench
