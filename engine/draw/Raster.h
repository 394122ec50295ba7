#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/settings/ColorRef.h"

namespace folio {

// A page's picture: width x height pixels, 4 bytes each in the order blue,
// green, red and one unused byte that carries neither colour nor alpha, so
// every image made from it is opaque. Rows run top to bottom without padding.
//
// It also keeps what its writers told it, so that a page need not be read
// back to learn it: which columns of each row may have left the fill, and
// whether every pixel is known to be grey. Writes through SetPixel, FillRect
// and BlendRow keep that knowledge exact; a writable Row or PixelRow gives it
// up, since what is written there is not told.
class Raster {
 public:
  static constexpr int kBytesPerPixel = 4;

  // Every pixel `fill` (black unless told). Throws std::bad_alloc when
  // memory runs out.
  Raster(int width, int height, ColorRef fill = 0);
  ~Raster();
  Raster(Raster&&) = default;
  Raster& operator=(Raster&&) = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t RowBytes() const { return std::size_t(width_) * kBytesPerPixel; }

  std::uint8_t* Row(int y) { return reinterpret_cast<std::uint8_t*>(PixelRow(y)); }
  const std::uint8_t* Row(int y) const {
    return reinterpret_cast<const std::uint8_t*>(PixelRow(y));
  }

  // Whole pixels of a row, each one value of PixelOf.
  std::uint32_t* PixelRow(int y) {
    Forget();
    return Pixels(y);
  }
  const std::uint32_t* PixelRow(int y) const { return pixels_.data() + std::size_t(y) * width_; }

  // The pixels of row y, as PixelRow, for a writer that writes in columns
  // [left, right) alone, and there nothing but blends of `one` and `other`:
  // each channel of a pixel mixed from the same channel of the two.
  std::uint32_t* BlendRow(int y, int left, int right, ColorRef one, ColorRef other) {
    Written(y, left, right);
    if (!IsGreyColor(one) || !IsGreyColor(other)) greyKnown_ = false;
    return Pixels(y);
  }

  // The pixels of row y, as PixelRow, for a writer that writes in columns
  // [left, right) alone, there any colours (a colour emoji's), all of them
  // greys when `grey`. A page so written may hold more than 256 colours.
  std::uint32_t* PaintRow(int y, int left, int right, bool grey) {
    Written(y, left, right);
    if (!grey) greyKnown_ = false;
    return Pixels(y);
  }

  // Whether columns [left, right) of row y still hold `color` as filled,
  // nothing having been written there since. False says only that it is
  // not known.
  bool KnownToHold(ColorRef color, int y, int left, int right) const {
    return fillKnown_ && color == fill_ && written_[y].Misses(left, right);
  }

  ColorRef PixelAt(int x, int y) const;
  void SetPixel(int x, int y, ColorRef color);

  // Whether every pixel is a grey (blue, green and red alike): such a page
  // holds no colour, and one channel encodes all of it.
  bool IsGrey() const;

  // Paints the rectangle [left, right) x [top, bottom), cut to the raster.
  void FillRect(int left, int top, int right, int bottom, ColorRef color);
  void Fill(ColorRef color) { FillRect(0, 0, width_, height_, color); }

 private:
  // Columns [left, right) of a row that may differ from the fill; none at
  // first. One span per row is enough for text drawn left to right, whose
  // next glyph starts past all that the row holds so far.
  struct Columns {
    int left = INT_MAX;
    int right = INT_MIN;
    bool Misses(int from, int to) const { return to <= left || from >= right; }
  };

  std::uint32_t* Pixels(int y) { return pixels_.data() + std::size_t(y) * width_; }
  void Written(int y, int left, int right) {
    Columns& columns = written_[y];
    columns.left = std::min(columns.left, left);
    columns.right = std::max(columns.right, right);
  }
  void Forget() {
    fillKnown_ = false;
    greyKnown_ = false;
  }
  void Refill(ColorRef color);

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  ColorRef fill_ = 0;
  std::vector<Columns> written_;
  bool fillKnown_ = true;
  bool greyKnown_ = true;
};

// A colour as one whole pixel of a raster: its bytes blue, green, red, 0.
inline std::uint32_t PixelOf(ColorRef color) {
  const std::uint8_t bytes[Raster::kBytesPerPixel] = {BlueOf(color), GreenOf(color), RedOf(color),
                                                      0};
  std::uint32_t pixel;
  std::memcpy(&pixel, bytes, sizeof pixel);
  return pixel;
}

}  // namespace folio
