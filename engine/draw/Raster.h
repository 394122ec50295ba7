#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/settings/ColorRef.h"

namespace folio {

// A page's picture: width x height pixels, 4 bytes each in the order blue,
// green, red and one unused byte that carries neither colour nor alpha, so
// every image made from it is opaque. Rows run top to bottom without padding.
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
  std::uint32_t* PixelRow(int y) { return pixels_.data() + std::size_t(y) * width_; }
  const std::uint32_t* PixelRow(int y) const { return pixels_.data() + std::size_t(y) * width_; }

  ColorRef PixelAt(int x, int y) const;
  void SetPixel(int x, int y, ColorRef color);

  // Whether every pixel is a grey (blue, green and red alike): such a page
  // holds no colour, and one channel encodes all of it.
  bool IsGrey() const;

  // Paints the rectangle [left, right) x [top, bottom), cut to the raster.
  void FillRect(int left, int top, int right, int bottom, ColorRef color);
  void Fill(ColorRef color) { FillRect(0, 0, width_, height_, color); }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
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
