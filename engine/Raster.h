#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ColorRef.h"

namespace folio {

// A page's picture: width x height pixels, 4 bytes each in the order blue,
// green, red and one unused byte that carries neither colour nor alpha, so
// every image made from it is opaque. Rows run top to bottom without padding.
class Raster {
 public:
  static constexpr int kBytesPerPixel = 4;

  // Every pixel black. Throws std::bad_alloc when memory runs out.
  Raster(int width, int height);
  ~Raster();
  Raster(Raster&&) = default;
  Raster& operator=(Raster&&) = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t RowBytes() const { return std::size_t(width_) * kBytesPerPixel; }

  std::uint8_t* Row(int y) { return pixels_.data() + std::size_t(y) * RowBytes(); }
  const std::uint8_t* Row(int y) const { return pixels_.data() + std::size_t(y) * RowBytes(); }

  ColorRef PixelAt(int x, int y) const;
  void SetPixel(int x, int y, ColorRef color);

  // Paints the rectangle [left, right) x [top, bottom), cut to the raster.
  void FillRect(int left, int top, int right, int bottom, ColorRef color);
  void Fill(ColorRef color) { FillRect(0, 0, width_, height_, color); }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace folio
