#include "engine/Raster.h"

#include <algorithm>
#include <stdexcept>

namespace folio {
namespace {

// The memory of the last raster this thread released. A run makes one raster
// per page, all of one size; handing the memory back to the system and
// faulting it in again costs more than drawing the page.
thread_local std::vector<std::uint8_t> spareMemory;

}  // namespace

Raster::Raster(int width, int height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("Raster needs a positive size");
  pixels_.swap(spareMemory);
  pixels_.assign(RowBytes() * std::size_t(height), 0);
}

Raster::~Raster() {
  if (pixels_.capacity() > spareMemory.capacity()) spareMemory.swap(pixels_);
}

ColorRef Raster::PixelAt(int x, int y) const {
  const std::uint8_t* p = Row(y) + std::size_t(x) * kBytesPerPixel;
  return Rgb(p[2], p[1], p[0]);
}

void Raster::SetPixel(int x, int y, ColorRef color) {
  std::uint8_t* p = Row(y) + std::size_t(x) * kBytesPerPixel;
  p[0] = BlueOf(color);
  p[1] = GreenOf(color);
  p[2] = RedOf(color);
  p[3] = 0;
}

void Raster::FillRect(int left, int top, int right, int bottom, ColorRef color) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  if (left >= right || top >= bottom) return;
  const std::uint8_t pixel[kBytesPerPixel] = {BlueOf(color), GreenOf(color), RedOf(color), 0};
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* p = Row(y) + std::size_t(left) * kBytesPerPixel;
    for (int x = left; x < right; ++x, p += kBytesPerPixel) std::copy_n(pixel, kBytesPerPixel, p);
  }
}

}  // namespace folio
